// For implementers inside the framework: the modal loops running now (modal dialogs, message boxes
// and popup menus), so that a program that is stopping can end them all. GUI thread only.
#pragma once

#include <functional>

#include "win32/Types.h"

class CDialog;

namespace tovisk::user32::detail {

// Registers a modal loop for the scope's lifetime; `end` makes it return at once, as its Cancel.
// `dialog` is the modal dialog the loop runs, or null for a box or a menu.
class ModalLoopScope {
public:
    ModalLoopScope(CDialog* dialog, std::function<void()> end);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

    CDialog* const dialog;
    const std::function<void()> end;
};

// True once DismissModalWindows has run, for every modal loop but the main window's: such a loop
// ends at once instead of waiting. `dialog` is null for a box or a menu.
bool EndsAtOnce(const CDialog* dialog);
// Back to running modal loops as usual, for tests.
void StopDismissingModalLoops();

// The innermost running modal dialog made from template `templateId`, or null.
CDialog* RunningModalDialog(UINT templateId);

}  // namespace tovisk::user32::detail
