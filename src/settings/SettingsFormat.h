// The settings file's text: INI sections of key=value lines, UTF-8. Reading and writing are pure,
// so that every kind of damaged file can be tried without touching a disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

struct SettingsParse {
    // A line that is no section, key=value, comment or blank: the file is not ours to trust, and
    // every value keeps its default.
    bool garbled = false;
    // The first such line, 1-based, for the report.
    int garbledLine = 0;
    // Values out of range or of the wrong kind, each as "Key=value"; those keys keep their defaults.
    std::vector<std::wstring> rejected;
    ToviskSettings settings;
};

SettingsParse ParseSettings(std::string_view text);
std::string FormatSettings(const ToviskSettings& settings);
