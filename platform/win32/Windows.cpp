// Window handles: CreateMessageWindow, IsWindow, DestroyWindow, and windows of ending threads.
#include <algorithm>
#include <vector>

#include "win32/Errors.h"
#include "win32/detail/HandleTable.h"
#include "win32/detail/ThreadState.h"
#include "win32/detail/Window.h"

namespace tovisk::win32::detail {

namespace {

// Left alive at exit, for threads that are still winding down while statics are destroyed.
HandleTable<Window>& Windows() {
    static auto* table = new HandleTable<Window>;
    return *table;
}

}  // namespace

std::shared_ptr<Window> LookupWindow(HWND handle) {
    return Windows().Find(ValueOf(handle));
}

void ReleaseWindowsOf(ThreadState& state) {
    // Declared before the lock: window procedures and hooks die after it is released.
    std::vector<std::shared_ptr<Window>> windows;
    std::vector<PostedMessage> dropped;
    WakeHook hook;
    KernelGuard lock(KernelLock());
    for (HWND handle : state.windows) {
        if (auto window = Windows().Remove(ValueOf(handle))) {
            window->alive = false;
            windows.push_back(std::move(window));
        }
    }
    state.windows.clear();
    dropped = TakeMessagesOf(state.queue, nullptr);
    hook = std::move(state.queue.wakeHook);
}

}  // namespace tovisk::win32::detail

namespace {

HWND CreateHandle(tovisk::win32::WindowProc proc, bool destroyNotice) {
    namespace detail = tovisk::win32::detail;
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto owner = detail::CurrentThreadShared();
    auto window = std::make_shared<detail::Window>(std::move(proc), owner, destroyNotice);
    detail::KernelGuard lock(detail::KernelLock());
    // A thread that has already left the layer would never release the window again.
    if (owner->retired) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* handle = detail::ToHandle<HWND>(detail::Windows().Add(std::move(window)));
    owner->windows.push_back(handle);
    return handle;
}

}  // namespace

namespace tovisk::win32 {

HWND CreateMessageWindow(WindowProc proc) {
    return CreateHandle(std::move(proc), false);
}

HWND CreateWindowHandle(WindowProc proc) {
    return CreateHandle(std::move(proc), true);
}

}  // namespace tovisk::win32

BOOL IsWindow(HWND window) {
    return tovisk::win32::detail::LookupWindow(window) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND handle) {
    namespace detail = tovisk::win32::detail;
    const auto window = detail::LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    detail::ThreadState& self = detail::CurrentThread();
    if (window->owner.get() != &self) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (window->receivesDestroy) {
        if (window->destroying) {
            return TRUE;
        }
        window->destroying = true;
        window->proc(handle, WM_DESTROY, 0, 0);
    }
    std::vector<detail::PostedMessage> dropped;
    const detail::KernelGuard lock(detail::KernelLock());
    detail::Windows().Remove(detail::ValueOf(handle));
    window->alive = false;
    std::erase(self.windows, handle);
    dropped = detail::TakeMessagesOf(self.queue, window.get());
    return TRUE;
}
