// How a window's styles become Qt window flags.
#include "user32/Desktop.h"
#include "user32/detail/DialogWindow.h"

namespace tovisk::mfc {

namespace {

std::function<bool()>& NotificationAreaQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

void SetNotificationAreaQuery(std::function<bool()> query) {
    NotificationAreaQuery() = std::move(query);
}

}  // namespace tovisk::mfc

namespace tovisk::mfc::detail {

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle, bool mainWindow) {
    if (mainWindow && NotificationAreaQuery() && !NotificationAreaQuery()()) {
        exStyle &= ~static_cast<DWORD>(WS_EX_TOOLWINDOW);
        style |= WS_SYSMENU;
    }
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
