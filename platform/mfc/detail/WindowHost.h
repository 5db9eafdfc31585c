// For implementers inside the framework: what stands behind a framework window's handle, and the
// window procedure that routes its messages to the bound CWnd. GUI thread only.
#pragma once

#include <memory>

#include "mfc/Wnd.h"

namespace tovisk::mfc::detail {

class WindowHost {
public:
    explicit WindowHost(HWND window) : handle(window) {}
    virtual ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // The window's own behaviour: what a message gets when no bound object handles it.
    virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Told after an object was bound to the window.
    virtual void Bound() {}
    // Releases what the window shows; called once, while WM_DESTROY is handled.
    virtual void Teardown() {}

    // The object for FromHandle when none is bound.
    CWnd* Plain();

    const HWND handle;
    CWnd* bound = nullptr;

private:
    std::unique_ptr<CWnd> m_plain;
};

// Makes a framework window: a win32 window handle whose messages go to `host`, which the framework
// keeps until the window is destroyed.
HWND CreateHostedWindow(const std::function<std::unique_ptr<WindowHost>(HWND)>& makeHost);

WindowHost* HostOf(HWND window);

}  // namespace tovisk::mfc::detail
