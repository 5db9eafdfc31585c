// The table of framework windows and the window procedure they share.
#include "mfc/detail/WindowHost.h"

#include <mutex>
#include <unordered_map>

#include "mfc/detail/CurrentMessage.h"

namespace tovisk::mfc::detail {

namespace {

// Left alive at exit: what a window shows must not outlive the GUI it belongs to. The table changes
// on the GUI thread only, but a CWnd around another thread's message window looks itself up when it
// is destroyed, wherever that happens; the lock covers the table, never a host's own calls.
std::unordered_map<HWND, std::unique_ptr<WindowHost>>& Hosts() {
    static auto* hosts = new std::unordered_map<HWND, std::unique_ptr<WindowHost>>;
    return *hosts;
}

std::mutex& HostsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// WM_DESTROY reaches the bound object first (its OnDestroy), then the window lets go of what it
// shows and of its object, whatever the handler did.
void FinishDestroy(HWND window) {
    WindowHost* host = HostOf(window);
    if (host == nullptr) {
        return;
    }
    host->Teardown();
    if (host->bound != nullptr) {
        host->bound->m_hWnd = nullptr;
        host->bound = nullptr;
    }
    // Taken out of the table before it dies, so that nothing finds it half destroyed.
    std::unique_ptr<WindowHost> dying;
    {
        const std::lock_guard lock(HostsLock());
        const auto found = Hosts().find(window);
        dying = std::move(found->second);
        Hosts().erase(found);
    }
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
    const HWND window = tovisk::win32::CreateWindowHandle(HostedWindowProc);
    if (window != nullptr) {
        std::unique_ptr<WindowHost> host = makeHost(window);
        const std::lock_guard lock(HostsLock());
        Hosts()[window] = std::move(host);
    }
    return window;
}

WindowHost* HostOf(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    const std::lock_guard lock(HostsLock());
    const auto found = Hosts().find(window);
    return found == Hosts().end() ? nullptr : found->second.get();
}

}  // namespace tovisk::mfc::detail
