// Keyboard hooks: a function of the program sees each key that the window system gives the GUI
// thread's windows, before they do, and may keep the key from them. GUI thread only.
#pragma once

#include "user32/User32.h"

struct HHOOK__;
using HHOOK = HHOOK__*;

// code is HC_ACTION; wParam the virtual-key code; lParam the key's flags: the repeat count in bits
// 0..15, bit 30 set when the key was already down (a repeat, or a release), bit 31 set on release.
// A result other than 0 keeps the key from the window; a hook that passes the key on returns what
// CallNextHookEx gives.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_KEYBOARD = 2;
inline constexpr int HC_ACTION = 0;

// Virtual-key codes the hooks report; letters and digits are their upper-case ASCII codes. Other
// keys reach no hook.
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;
inline constexpr WPARAM VK_F1 = 0x70;
inline constexpr WPARAM VK_F9 = 0x78;
inline constexpr WPARAM VK_F24 = 0x87;

// Only WH_KEYBOARD for the calling thread, which runs the GUI or starts it later: `threadId` is its
// id; the module is not looked at. The newest hook is called first. Null with
// ERROR_INVALID_PARAMETER otherwise.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// Calls the hook installed before `hook`; 0 when there is none.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL UnhookWindowsHookEx(HHOOK hook);
