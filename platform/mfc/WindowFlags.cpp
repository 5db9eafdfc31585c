// How a window's styles become Qt window flags.
#include "mfc/detail/DialogWindow.h"

namespace tovisk::mfc::detail {

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle) {
    // A tool window has no taskbar entry.
    Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) != 0 ? Qt::Tool : Qt::Window;
    flags |= Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    // Without a system menu there is no close box either.
    if ((style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((exStyle & WS_EX_TOPMOST) != 0) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

}  // namespace tovisk::mfc::detail
