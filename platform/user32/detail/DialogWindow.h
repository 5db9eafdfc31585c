// For implementers inside the framework: a top-level window made from a dialog template.
#pragma once

#include "user32/detail/NativeWindow.h"

namespace tovisk::mfc::detail {

// Makes the window of `dialogTemplate` with its controls, hidden, with `dialog` bound to it before
// any control exists. `owner` (may be null or the desktop) is the window it belongs to.
HWND CreateDialogWindow(const DialogTemplate& dialogTemplate, HWND owner, CWnd& dialog);

const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace tovisk::mfc::detail
