// What the framework is told about the desktop it runs on.
#pragma once

#include <functional>

namespace tovisk::user32 {

// How the framework learns whether the desktop shows a notification area (a tray). Where it shows
// none, the application's main window is made with a taskbar entry and a close box whatever its
// styles say, since a window meant to be found again through its tray icon could otherwise be lost
// or never closed. Asked as each top-level window is made; without a query the styles hold as
// they are. GUI thread only.
void SetNotificationAreaQuery(std::function<bool()> query);

}  // namespace tovisk::user32
