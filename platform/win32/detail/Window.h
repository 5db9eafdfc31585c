// For implementers inside the layer: a window and the table of window handles.
#pragma once

#include <memory>

#include "win32/Messages.h"

namespace tovisk::win32::detail {

struct ThreadState;

struct Window {
    Window(WindowProc windowProc, std::shared_ptr<ThreadState> owningThread, bool destroyNotice)
        : proc(std::move(windowProc)), owner(std::move(owningThread)), receivesDestroy(destroyNotice) {}

    const WindowProc proc;
    const std::shared_ptr<ThreadState> owner;
    // DestroyWindow hands the procedure WM_DESTROY before the handle goes.
    const bool receivesDestroy;
    // Set while that WM_DESTROY runs; only the owning thread touches it.
    bool destroying = false;
    // Cleared under the kernel lock when the window is destroyed; nothing is queued for it after.
    bool alive = true;
};

// Null for a handle that is not a live window.
std::shared_ptr<Window> LookupWindow(HWND handle);

// Destroys every window that `state`'s thread still owns (without WM_DESTROY: nothing of the thread
// is left to handle it) and empties its queue, releasing each waiting sender with 0.
void ReleaseWindowsOf(ThreadState& state);

}  // namespace tovisk::win32::detail
