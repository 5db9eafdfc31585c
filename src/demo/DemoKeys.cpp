// The demo's F9, through a keyboard hook, so that the windows know nothing of the demo.
#include "demo/DemoDevices.h"
#include "mfc/WinApp.h"
#include "mfc/Wnd.h"
#include "user32/WinHooks.h"
#include "win32/Kernel.h"

namespace {

// The hook's function has no room for an object of its own.
CDemoDevices* g_devices = nullptr;
HHOOK g_hook = nullptr;

constexpr LPARAM kReleased = LPARAM{1} << 31;
constexpr LPARAM kWasDown = LPARAM{1} << 30;

bool MainWindowActive() {
    const CWinApp* app = AfxGetApp();
    const HWND active = GetActiveWindow();
    return app != nullptr && app->m_pMainWnd != nullptr && active != nullptr &&
           active == app->m_pMainWnd->m_hWnd;
}

LRESULT F9Hook(int code, WPARAM key, LPARAM flags) {
    if (code != HC_ACTION || key != VK_F9 || g_devices == nullptr || !MainWindowActive()) {
        return CallNextHookEx(g_hook, code, key, flags);
    }
    // Once per press: a held key repeats, and its release is no press.
    if ((flags & (kReleased | kWasDown)) == 0) {
        if (g_devices->Plugged()) {
            g_devices->Unplug();
        } else {
            g_devices->PlugBack();
        }
    }
    return 1;
}

}  // namespace

void CDemoDevices::WatchF9() {
    g_hook = SetWindowsHookExW(WH_KEYBOARD, F9Hook, nullptr, GetCurrentThreadId());
    if (g_hook != nullptr) {
        g_devices = this;
    }
}

void CDemoDevices::UnwatchF9() {
    if (g_devices == this) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        g_devices = nullptr;
    }
}
