#include "automation/Automation.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "automation/AutomationBoxes.h"
#include "automation/AutomationRunner.h"
#include "base/StopRequest.h"
#include "user32/testing/FrameworkTesting.h"

namespace {

struct Seam {
    CAutomationMarks marks;
    std::vector<AutomationStep> steps;
    // Watches the modal dialogs as they show, for the main window's.
    std::unique_ptr<tovisk::user32::testing::ModalAnswer> mainShown;
    bool started = false;
    bool failed = false;
};

// Never destroyed: the framework's statics it hooks into may go first at exit.
Seam& TheSeam() {
    static auto* seam = new Seam;
    return *seam;
}

void StartRunner(CDialog& shown) {
    Seam& seam = TheSeam();
    const CWinApp* app = AfxGetApp();
    if (seam.started || app == nullptr || app->m_pMainWnd != &shown) {
        return;
    }
    seam.started = true;
    // A child of the GUI application, so it goes before the GUI does.
    auto* runner = new CAutomationRunner(seam.steps, seam.marks, [] {
        TheSeam().failed = true;
        RequestStop();
    });
    runner->setParent(QCoreApplication::instance());
    runner->Start(shown);
}

}  // namespace

std::optional<int> CAutomationHook::Start(const std::function<const char*(const char*)>& lookup) {
    // Boxes that come before the main window (the log that cannot be opened) have no step to answer
    // them; TOVISK_TEST_BOXES=ok|yes|no answers every box from the start, each told on stderr, and
    // "ok:FILE" (or yes:, no:) holds each box open until FILE exists.
    if (const char* setting = lookup("TOVISK_TEST_BOXES")) {
        const std::string_view text(setting);
        const std::size_t colon = text.find(':');
        std::vector<AutomationStep> steps;
        std::string badStep;
        std::string why;
        if (!ParseAutomationScript("answer:" + std::string(text.substr(0, colon)), steps, badStep, why)) {
            std::fprintf(stderr, "tovisk: TOVISK_TEST_BOXES: %s\n", why.c_str());
            return kAutomationFailed;
        }
        AnswerBoxes(steps.front().answer,
                    colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1)));
    }
    const char* script = lookup("TOVISK_TEST_SCRIPT");
    if (script == nullptr) {
        return std::nullopt;
    }
    Seam& seam = TheSeam();
    const char* marks = lookup("TOVISK_TEST_MARKS");
    std::string why;
    if (!seam.marks.Open(marks != nullptr ? marks : "", why)) {
        std::fprintf(stderr, "tovisk: TOVISK_TEST_MARKS: %s\n", why.c_str());
        return kAutomationFailed;
    }
    std::string badStep;
    if (!ParseAutomationScript(script, seam.steps, badStep, why)) {
        seam.marks.Write("failed: " + badStep + ": " + why);
        return kAutomationFailed;
    }
    seam.mainShown = std::make_unique<tovisk::user32::testing::ModalAnswer>(StartRunner);
    return std::nullopt;
}

int CAutomationHook::Finish(int status) {
    return TheSeam().failed ? kAutomationFailed : status;
}

IProgramHook* ProgramHook() {
    static CAutomationHook hook;
    return &hook;
}
