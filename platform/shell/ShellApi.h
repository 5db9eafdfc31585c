// The shell's notification area: icons registered for a window, whose mouse events come back to
// that window as its callback message. Each icon is shown through the desktop's tray (Qt's system
// tray icon); where the desktop has none, the layer still keeps what was registered. GUI thread only.
#pragma once

#include "user32/User32.h"

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

// Which fields of the record an add or modify takes.
inline constexpr UINT NIF_MESSAGE = 0x1;
inline constexpr UINT NIF_ICON = 0x2;
inline constexpr UINT NIF_TIP = 0x4;
inline constexpr UINT NIF_INFO = 0x10;

// The balloon's icon (dwInfoFlags).
inline constexpr DWORD NIIF_NONE = 0x0;
inline constexpr DWORD NIIF_INFO = 0x1;
inline constexpr DWORD NIIF_WARNING = 0x2;
inline constexpr DWORD NIIF_ERROR = 0x3;
inline constexpr DWORD NIIF_ICON_MASK = 0xF;

// The fields of the shell's record that this layer reads; cbSize must be its sizeof.
struct NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
    // NIF_INFO: a balloon, shown here as a desktop notification (shell/Balloon.h).
    WCHAR szInfo[256];
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
};

// NIM_ADD registers the icon (hWnd, uID), which must not be registered yet; NIM_MODIFY changes the
// fields that uFlags names of a registered icon; NIM_DELETE removes it. FALSE when the record's size
// is wrong, the icon is (for an add) or is not (otherwise) registered, or the message is unknown.
//
// The icon's activations are posted to hWnd as uCallbackMessage with wParam uID and lParam the mouse
// message: WM_LBUTTONDBLCLK for a click or a double-click (many trays report a single activation
// and never a double-click), WM_RBUTTONDOWN for the context click. Other activations post nothing.
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);

namespace tovisk::shell {

// Whether the desktop shows a notification area now (or a test says it does); without one a
// registered icon cannot be seen, so a window must stay reachable by other means.
bool NotificationAreaAvailable();

}  // namespace tovisk::shell
