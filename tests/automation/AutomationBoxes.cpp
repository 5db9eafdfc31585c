/*
 * Replaces the message box presenter with one that picks a button from a fixed answer and the
 * box's type. For each box it first waits for the release file, if one is named, then works out
 * the button, notes it and returns it as the user's choice.
 */
#include "automation/AutomationBoxes.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "win32/Text.h"

namespace {

// The low four bits name the button set; icon flags lie above them. MB_YESNO | MB_ICONQUESTION is
// 0x24, which leaves 4, MB_YESNO.
constexpr UINT kButtons = 0xF;

int ClosedAnswer(UINT buttons) {
    switch (buttons) {
        case MB_YESNO:
            return IDNO;
        case MB_OKCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
    }
}

// A person who has not read the box yet: the loop runs on, as under a shown box, until the test
// lets the box go.
void HoldUntil(const std::string& release) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // With an error code, exists does not throw; a failed lookup counts as not there yet.
    std::error_code ignored;
    while (!std::filesystem::exists(release, ignored) && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int AutomatedAnswer(AutomationAnswer answer, UINT boxType) {
    const UINT buttons = boxType & kButtons;
    const bool yesNo = buttons == MB_YESNO;
    switch (answer) {
        case AutomationAnswer::Yes:
            return yesNo ? IDYES : ClosedAnswer(buttons);
        case AutomationAnswer::No:
            return yesNo ? IDNO : ClosedAnswer(buttons);
        case AutomationAnswer::Ok:
            return yesNo ? ClosedAnswer(buttons) : IDOK;
    }
    return ClosedAnswer(buttons);
}

void AnswerBoxes(AutomationAnswer answer, const std::string& release) {
    // Both are captured by copy, since the presenter is called long after AnswerBoxes has
    // returned.
    tovisk::win32::SetMessageBoxPresenter([answer, release](const tovisk::win32::MessageBoxRequest& box) {
        if (!release.empty()) {
            HoldUntil(release);
        }
        const int given = AutomatedAnswer(answer, box.type);
        std::fprintf(stderr, "tovisk: box \"%s\": \"%s\" answered %d\n",
                     tovisk::win32::ToUtf8(box.caption).c_str(), tovisk::win32::ToUtf8(box.text).c_str(),
                     given);
        return given;
    });
}
