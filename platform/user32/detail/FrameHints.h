// For implementers inside the framework: what a top-level window asks of the window manager, worked
// out from its styles once, and how each platform is told.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include "user32/User32.h"

class QWidget;

namespace tovisk::user32::detail {

struct FrameHints {
    Qt::WindowType type;  // Qt::Tool (a utility window), Qt::Dialog or Qt::Window
    bool taskbarEntry;    // false: left off the taskbar and the pager
    bool title;           // a caption bar
    bool closeBox;        // the system menu's close box
    bool sizingBorder;    // the user may resize it; otherwise its size is fixed
    bool stayOnTop;
};

// The hints of a window with these styles. `mainWindow`: the application's main window, kept
// reachable on a desktop without a tray; `owned`: it belongs to another window, whose taskbar entry
// stands for it (as on the original platform, an owned window has none of its own).
FrameHints TopLevelHints(DWORD style, DWORD exStyle, bool mainWindow, bool owned);
// A message box's: `owned` as above; `answerOnly` for a box without a Cancel button, which has no
// close box since it can only be answered.
FrameHints BoxHints(bool owned, bool answerOnly);
Qt::WindowFlags FlagsOf(const FrameHints& hints);

// Tells the X11 window manager what Qt's flags cannot say (the taskbar entry, the functions of the
// frame). Called as the window shows, before it is mapped; nothing on other platforms.
void AnnounceFrameHints(QWidget* window, const FrameHints& hints);

// Where a window of `size` (its client area) goes when nothing placed it: centred on the owner's
// window while that shows, otherwise on the screen's work area, and kept inside the work area.
QPoint CentredTopLeft(QSize size, const QWidget* owner);
// The top-left corner that keeps the outer rectangle `frame` inside the work area. One that cannot
// fit keeps its top-left corner there: its title bar, and the top of its client area, stay reachable.
QPoint KeptInWorkArea(const QRect& frame);

}  // namespace tovisk::user32::detail
