// For tests: what the notification area holds, activations of its icons as the desktop's tray gives
// them, and a notification area where the desktop has none (the offscreen platform).
#pragma once

#include <QSystemTrayIcon>
#include <optional>
#include <string>

#include "shell/ShellApi.h"

namespace tovisk::shell::testing {

struct ShownIcon {
    UINT callbackMessage;
    HICON icon;
    std::wstring tip;
    bool inTray;  // handed to the desktop's tray (which may still have no room to show it)
};

// The icon registered as (window, id), or nothing.
std::optional<ShownIcon> IconOf(HWND window, UINT id);
// Activates the icon as the desktop's tray does; false when no such icon is registered.
bool Activate(HWND window, UINT id, QSystemTrayIcon::ActivationReason reason);

// NotificationAreaAvailable answers `available` for the object's lifetime.
class NotificationAreaOverride {
public:
    explicit NotificationAreaOverride(bool available);
    ~NotificationAreaOverride();
    NotificationAreaOverride(const NotificationAreaOverride&) = delete;
    NotificationAreaOverride& operator=(const NotificationAreaOverride&) = delete;
};

}  // namespace tovisk::shell::testing
