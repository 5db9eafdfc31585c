// For tests and the program's automation: more ways to drive the framework's windows. GUI thread only.
#pragma once

#include <string>

#include "mfc/Dialog.h"

namespace tovisk::user32::testing {

// Replaces the text of an edit box as a person typing it does (selected and typed over); false for
// a window that is no edit box.
bool TypeText(HWND edit, const std::wstring& text);

// The innermost modal dialog running now that was made from template `templateId`, or null.
CDialog* OpenModalDialog(UINT templateId);

// Modal dialogs, boxes and menus run as usual again after DismissModalWindows.
void EndModalDismissal();

}  // namespace tovisk::user32::testing
