// For the shell layer and its test seams: the registered icons, and the test's word on whether a
// notification area exists.
#pragma once

#include <QSystemTrayIcon>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/ShellApi.h"

namespace tovisk::shell::detail {

struct RegisteredIcon {
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::wstring tip;
    // Shown in the desktop's tray; null where no GUI runs.
    std::unique_ptr<QSystemTrayIcon> trayIcon;
};

using IconKey = std::pair<HWND, UINT>;

std::map<IconKey, RegisteredIcon>& RegisteredIcons();
// What the icon's activation posts to its window; false when it posts nothing.
bool PostActivation(IconKey key, QSystemTrayIcon::ActivationReason reason);
void OverrideNotificationArea(std::optional<bool> available);

}  // namespace tovisk::shell::detail
