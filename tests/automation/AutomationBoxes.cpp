#include "automation/AutomationBoxes.h"

#include <cstdio>

#include "win32/Text.h"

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
            return yesNo ? ClosedAnswer(buttons) : IDOK;
    }
    return ClosedAnswer(buttons);
}

void AnswerBoxes(AutomationAnswer answer) {
    tovisk::win32::SetMessageBoxPresenter([answer](const tovisk::win32::MessageBoxRequest& box) {
        const int given = AutomatedAnswer(answer, box.type);
        std::fprintf(stderr, "tovisk: box \"%s\": \"%s\" answered %d\n",
                     tovisk::win32::ToUtf8(box.caption).c_str(), tovisk::win32::ToUtf8(box.text).c_str(),
                     given);
        return given;
    });
}
