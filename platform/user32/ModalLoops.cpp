// The running modal loops, and their dismissal.
#include "user32/detail/ModalLoops.h"

#include <algorithm>
#include <vector>

#include "mfc/Dialog.h"
#include "mfc/ModalDismissal.h"
#include "mfc/WinApp.h"

namespace tovisk::user32::detail {

namespace {

// Innermost last.
std::vector<ModalLoopScope*>& Running() {
    static std::vector<ModalLoopScope*> loops;
    return loops;
}

bool g_dismissing = false;

bool IsMainWindow(const CDialog* dialog) {
    const CWinApp* app = AfxGetApp();
    return dialog != nullptr && app != nullptr && app->m_pMainWnd == dialog;
}

}  // namespace

ModalLoopScope::ModalLoopScope(CDialog* dialog, std::function<void()> end)
    : dialog(dialog), end(std::move(end)) {
    Running().push_back(this);
}

ModalLoopScope::~ModalLoopScope() {
    std::erase(Running(), this);
}

bool EndsAtOnce(const CDialog* dialog) {
    return g_dismissing && !IsMainWindow(dialog);
}

void StopDismissingModalLoops() {
    g_dismissing = false;
}

CDialog* RunningModalDialog(UINT templateId) {
    const auto& loops = Running();
    const auto found = std::find_if(loops.rbegin(), loops.rend(), [templateId](const ModalLoopScope* loop) {
        return loop->dialog != nullptr && loop->dialog->m_nIDTemplate == templateId;
    });
    return found != loops.rend() ? (*found)->dialog : nullptr;
}

}  // namespace tovisk::user32::detail

namespace tovisk::mfc {

void DismissModalWindows() {
    user32::detail::g_dismissing = true;
    // Ending a loop only asks it to return, which it does once control is back in the event loop;
    // the copy and the check keep this safe should one return sooner.
    const std::vector<user32::detail::ModalLoopScope*> innermostFirst(user32::detail::Running().rbegin(),
                                                                      user32::detail::Running().rend());
    for (user32::detail::ModalLoopScope* loop : innermostFirst) {
        const bool running = std::find(user32::detail::Running().begin(), user32::detail::Running().end(),
                                       loop) != user32::detail::Running().end();
        if (running && !user32::detail::IsMainWindow(loop->dialog)) {
            loop->end();
        }
    }
}

}  // namespace tovisk::mfc
