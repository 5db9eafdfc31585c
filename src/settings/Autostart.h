// Start at login: an XDG autostart entry, $XDG_CONFIG_HOME/autostart/tovisk.desktop (by default
// ~/.config/autostart/tovisk.desktop), that the desktop reads when the user logs in. Off until
// the user turns it on.
#pragma once

#include <filesystem>
#include <string>

// Where the entry is read and written, AutostartEntryPath of the user's environment (main hands it
// down); until then, and when it is empty, the entry counts as off and cannot be set.
void SetAutostartEntryPath(std::filesystem::path path);

// Whether the entry is there and not hidden (a desktop's settings hide an entry with Hidden=true).
bool IsStartAtLogin();
// Installs the entry, which starts this program's file, or removes it; false when the file cannot
// be written or removed.
bool SetStartAtLogin(bool on);

// Where the entry goes: the two variables' values (null when unset); empty without a home.
std::filesystem::path AutostartEntryPath(const char* configHome, const char* home);
// The entry's text for the program at `program`, quoted as the desktop entry format asks.
std::string AutostartEntryText(const std::filesystem::path& program);
