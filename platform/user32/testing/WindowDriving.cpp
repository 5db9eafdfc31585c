#include "user32/testing/WindowDriving.h"

#include <QLineEdit>

#include "user32/detail/ModalLoops.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::testing {

bool TypeText(HWND edit, const std::wstring& text) {
    detail::NativeWindow* native = detail::NativeOf(edit);
    auto* line = native != nullptr ? qobject_cast<QLineEdit*>(native->Widget()) : nullptr;
    if (line == nullptr) {
        return false;
    }
    // As typed: the edit's own editing, which tells its listeners of an edit and not of a set text.
    line->selectAll();
    line->insert(QString::fromStdWString(text));
    return true;
}

CDialog* OpenModalDialog(UINT templateId) {
    return detail::RunningModalDialog(templateId);
}

void EndModalDismissal() {
    detail::StopDismissingModalLoops();
}

}  // namespace tovisk::user32::testing
