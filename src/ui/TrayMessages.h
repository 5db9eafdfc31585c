// The tray icon's callback to the main window: wParam the icon's id, lParam the mouse message
// (WM_LBUTTONDBLCLK for a double-click, WM_RBUTTONDOWN for the context click).
#pragma once

#include "win32/Types.h"

inline constexpr UINT WM_TRAY_NOTIFY = 10026;
inline constexpr UINT TRAY_ICON_ID = 100;
