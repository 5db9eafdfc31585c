// The shell layer's test seams.
#include "shell/testing/ShellTesting.h"

#include "shell/detail/NotificationArea.h"

namespace tovisk::shell::testing {

std::optional<ShownIcon> IconOf(HWND window, UINT id) {
    const auto& icons = detail::RegisteredIcons();
    const auto found = icons.find({window, id});
    if (found == icons.end()) {
        return std::nullopt;
    }
    const detail::RegisteredIcon& entry = found->second;
    // An icon registered with a null handle has a tray icon that ShowIcon hides, so it too counts
    // as not in the tray.
    return ShownIcon{entry.callbackMessage, entry.icon, entry.tip,
                     entry.trayIcon != nullptr && entry.trayIcon->isVisible()};
}

bool Activate(HWND window, UINT id, QSystemTrayIcon::ActivationReason reason) {
    const auto& icons = detail::RegisteredIcons();
    const auto found = icons.find({window, id});
    if (found == icons.end()) {
        return false;
    }
    // Both ways end in PostActivation, which the signal reaches through the connection ShowIcon
    // made.
    if (found->second.trayIcon) {
        // Through the tray icon's own signal, as a click on the desktop's tray arrives.
        emit found->second.trayIcon->activated(reason);
    } else {
        detail::PostActivation({window, id}, reason);
    }
    // True says only that the icon is registered: a middle click, or a callback message of 0,
    // posts nothing and still gives true.
    return true;
}

NotificationAreaOverride::NotificationAreaOverride(bool available) {
    detail::OverrideNotificationArea(available);
}

NotificationAreaOverride::~NotificationAreaOverride() {
    // Leaves no override at all, whatever was set before, so the desktop is asked again.
    detail::OverrideNotificationArea(std::nullopt);
}

}  // namespace tovisk::shell::testing
