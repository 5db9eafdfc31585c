// A tray icon's balloon (NIF_INFO) as a freedesktop notification: org.freedesktop.Notifications on
// the session bus, with the program's name and icon. Where no session bus or no notification
// service runs, nothing is shown and nothing fails; the call never waits for the service, so a
// stuck one cannot hold the GUI.
#pragma once

#include <string>

namespace tovisk::shell {

// Whether balloons go to the session bus at all; main turns it on where the environment names a
// session bus (without one, connecting could start a bus of its own or wait for one).
void SetNotificationsEnabled(bool enabled);

// The name and icon (a theme name or a path) that go with every notification.
void SetNotificationIdentity(const std::wstring& applicationName, const std::wstring& iconName);

namespace detail {

// The balloon of a NIM_ADD or NIM_MODIFY with NIF_INFO; `flags` is the record's dwInfoFlags.
void ShowBalloon(const std::wstring& title, const std::wstring& text, unsigned flags);

}  // namespace detail
}  // namespace tovisk::shell
