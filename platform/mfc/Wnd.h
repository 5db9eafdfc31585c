// The framework's window class as far as the drivers and the dial-up code need it: a window
// whose handle receives their messages. The dialog framework extends it.
#pragma once

#include "win32/messages.h"

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND window) : m_hWnd(window) {}
    virtual ~CWnd() = default;

    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd = nullptr;
};
