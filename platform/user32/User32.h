// The windowing calls and types the system uses beside the framework classes: geometry, showing and
// placing windows, timers, mouse tracking, resources (strings, icons, menus), screen metrics and the
// common controls' messages. Every call runs on the thread that owns the windows (the GUI thread).
//
// Window rectangles of top-level windows are outer rectangles in screen pixels (frame included);
// those of child windows are in screen pixels too, and client rectangles start at (0, 0).
#pragma once

#include <cstdint>

#include "gdi/WinDef.h"
#include "mfc/ResourceData.h"
#include "win32/Messages.h"
#include "win32/Types.h"

using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using INT_PTR = std::intptr_t;

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HMENU__;
using HMENU = HMENU__*;

using DWORD_PTR = std::uintptr_t;

// A pointer or handle that a message carries in one of its parameters.
template <class T, class Param>
T ParamAs(Param value) {
    return reinterpret_cast<T>(value);  // NOLINT(performance-no-int-to-ptr): the sender put a pointer there
}

// Resource names are numbers carried in a pointer, as the system's calls pass them.
inline LPCWSTR MAKEINTRESOURCEW(int id) {
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));  // NOLINT
}

constexpr WORD LOWORD(std::uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// Coordinates packed into a message's lParam are signed 16-bit numbers.
constexpr int GET_X_LPARAM(LPARAM value) {
    return static_cast<short>(value & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM value) {
    return static_cast<short>((value >> 16) & 0xFFFF);
}

// Window messages the framework delivers (beside WM_DESTROY, WM_CLOSE and WM_TIMER of win32).
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;

// WM_SIZE's wParam.
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND's commands handled by the default handling (the low four bits are the system's own).
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;

// Notification codes carried in WM_COMMAND's high word.
inline constexpr WORD BN_CLICKED = 0;
// A combo box's selection changed by the user (never by CComboBox::SetCurSel).
inline constexpr WORD CBN_SELCHANGE = 1;

// A check box's state.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

// When the person last typed or clicked in the program's windows (GetTickCount's clock).
struct LASTINPUTINFO {
    UINT cbSize;
    DWORD dwTime;
};

inline constexpr DWORD LWA_ALPHA = 0x00000002;

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// Menus.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Common controls.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Combo boxes.
inline constexpr int CB_ERR = -1;

// Date-time pickers.
inline constexpr DWORD GDT_VALID = 0;
inline constexpr DWORD GDT_NONE = 1;
inline constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);

// List views in report view.
inline constexpr int LVCFMT_LEFT = 0x0000;

// The painting of one WM_PAINT: BeginPaint gives a device context that draws on the window, clipped
// to its client area; outside WM_PAINT the context draws nothing.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A window's control number within its dialog (the template's id), or 0.
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
HWND GetParent(HWND window);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND window);
// Alpha 0..255 for the whole window; the colour key is not offered.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);

// Timers deliver WM_TIMER with the timer's id; a second SetTimer with the same id restarts it.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);
// TME_LEAVE: one WM_MOUSELEAVE when the pointer next leaves the window's client area.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);
BOOL GetCursorPos(LPPOINT point);
BOOL GetLastInputInfo(LASTINPUTINFO* info);

// The top-level window of the calling thread that has the keyboard, or null when none of its has.
HWND GetActiveWindow();
// The window of the calling thread that takes the keys, or null when none of its has them.
HWND GetFocus();

int GetSystemMetrics(int index);
HWND GetDesktopWindow();
// Only the taskbar's class "Shell_TrayWnd" is known: a bottom strip of the screen whose height is
// the part of the screen that the desktop keeps from windows. Other classes give null.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Resources, read from the module given to tovisk::mfc::SetResourceModule; the instance handle is
// not looked at (the program has one module).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL DestroyMenu(HMENU menu);
// The window's system menu, or null when its style has no WS_SYSMENU.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Shows the menu at (x, y) in screen pixels; the chosen command is posted to `owner` as WM_COMMAND
// (or returned with TPM_RETURNCMD). Returns 0 when nothing was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT reserved2);
// Draws the icon at its full size (SM_CXICON by SM_CYICON) with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* request);
