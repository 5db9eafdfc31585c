// For implementers inside the framework: a top-level window made from a dialog template.
#pragma once

#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

// Makes the window of `dialogTemplate` with its controls, hidden, with `dialog` bound to it before
// any control exists. `owner` (may be null or the desktop) is the window it belongs to.
HWND CreateDialogWindow(const mfc::DialogTemplate& dialogTemplate, HWND owner, CWnd& dialog);

const mfc::DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace tovisk::user32::detail
