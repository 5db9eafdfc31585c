// The table of framework windows and the window procedure they share.
#include "mfc/detail/WindowHost.h"

#include <unordered_map>

#include "mfc/detail/CurrentMessage.h"

namespace tovisk::mfc::detail {

namespace {

// Left alive at exit: what a window shows must not outlive the GUI it belongs to.
std::unordered_map<HWND, std::unique_ptr<WindowHost>>& Hosts() {
    static auto* hosts = new std::unordered_map<HWND, std::unique_ptr<WindowHost>>;
    return *hosts;
}

// WM_DESTROY reaches the bound object first (its OnDestroy), then the window lets go of what it
// shows and of its object, whatever the handler did.
void FinishDestroy(HWND window) {
    const auto found = Hosts().find(window);
    if (found == Hosts().end()) {
        return;
    }
    WindowHost& host = *found->second;
    host.Teardown();
    if (host.bound != nullptr) {
        host.bound->m_hWnd = nullptr;
        host.bound = nullptr;
    }
    // Taken out of the table before it dies, so that nothing finds it half destroyed.
    const std::unique_ptr<WindowHost> dying = std::move(found->second);
    Hosts().erase(found);
}

LRESULT HostedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowHost* host = HostOf(window);
    if (host == nullptr) {
        return 0;
    }
    LRESULT result = 0;
    if (CWnd* bound = host->bound) {
        const CurrentMessageScope scope(window, message, wParam, lParam);
        result = bound->WindowProc(message, wParam, lParam);
    } else {
        result = host->DefaultProc(message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        FinishDestroy(window);
    }
    return result;
}

}  // namespace

WindowHost::~WindowHost() = default;

CWnd* WindowHost::Plain() {
    if (!m_plain) {
        m_plain = std::make_unique<CWnd>(handle);
    }
    return m_plain.get();
}

HWND CreateHostedWindow(const std::function<std::unique_ptr<WindowHost>(HWND)>& makeHost) {
    const HWND window = tovisk::platform::CreateWindowHandle(HostedWindowProc);
    if (window != nullptr) {
        Hosts()[window] = makeHost(window);
    }
    return window;
}

WindowHost* HostOf(HWND window) {
    const auto found = Hosts().find(window);
    return found == Hosts().end() ? nullptr : found->second.get();
}

}  // namespace tovisk::mfc::detail
