// How a window's styles become what the window manager is asked for.
#include "user32/Desktop.h"
#include "user32/detail/FrameHints.h"

namespace tovisk::user32 {

namespace {

std::function<bool()>& NotificationAreaQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

void SetNotificationAreaQuery(std::function<bool()> query) {
    NotificationAreaQuery() = std::move(query);
}

}  // namespace tovisk::user32

namespace tovisk::user32::detail {

FrameHints TopLevelHints(DWORD style, DWORD exStyle, bool mainWindow, bool owned) {
    if (mainWindow && NotificationAreaQuery() && !NotificationAreaQuery()()) {
        exStyle &= ~static_cast<DWORD>(WS_EX_TOOLWINDOW);
        style |= WS_SYSMENU;
    }
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    FrameHints hints{};
    // An ownerless window, even a dialog, is one of the desktop's own windows.
    if (tool) {
        hints.type = Qt::Tool;
    } else {
        hints.type = owned ? Qt::Dialog : Qt::Window;
    }
    hints.taskbarEntry = !tool && !owned;
    hints.title = (style & WS_CAPTION) == WS_CAPTION;
    // Without a system menu there is no close box either.
    hints.closeBox = (style & WS_SYSMENU) != 0;
    hints.sizingBorder = (style & WS_THICKFRAME) != 0;
    hints.stayOnTop = (exStyle & WS_EX_TOPMOST) != 0;
    return hints;
}

FrameHints BoxHints(bool owned, bool answerOnly) {
    return {Qt::Dialog, !owned, true, !answerOnly, false, false};
}

Qt::WindowFlags FlagsOf(const FrameHints& hints) {
    Qt::WindowFlags flags = hints.type;
    flags |= Qt::CustomizeWindowHint;
    flags |= hints.title ? Qt::WindowTitleHint : Qt::FramelessWindowHint;
    if (hints.closeBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (hints.stayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

}  // namespace tovisk::user32::detail
