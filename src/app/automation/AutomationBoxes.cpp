/*
 * Installs a message box presenter that answers each box at once from one fixed choice, mapped
 * onto the box's button set, and reports the answer on stderr.
 */
#include "app/automation/AutomationBoxes.h"

#include <cstdio>

#include "win32/text.h"

namespace {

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
            // A yes/no box has no OK button, so Ok gives IDNO there; an OK/Cancel box gives IDOK,
            // while Yes or No would give it IDCANCEL.
            return yesNo ? ClosedAnswer(buttons) : IDOK;
    }
    return ClosedAnswer(buttons);
}

void AnswerBoxes(AutomationAnswer answer) {
    // Captured by value, since the presenter runs after this function has returned.
    tovisk::platform::SetMessageBoxPresenter([answer](const tovisk::platform::MessageBoxRequest& box) {
        const int given = AutomatedAnswer(answer, box.type);
        std::fprintf(stderr, "tovisk: box \"%s\": \"%s\" answered %d\n",
                     tovisk::platform::ToUtf8(box.caption).c_str(),
                     tovisk::platform::ToUtf8(box.text).c_str(), given);
        return given;
    });
}
