// Whether the program has a display to show its windows on, asked before the window system starts:
// without one the window system would end the process with an abort and a text that speaks of
// reinstalling, where a person needs one plain line.
#pragma once

#include <string>

// The environment's say in it, read by main.
struct DisplaySettings {
    std::string platform;        // QT_QPA_PLATFORM: the window system's platform list, "" for its default
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string runtimeDir;      // XDG_RUNTIME_DIR, where a relative WAYLAND_DISPLAY lies
};

// Empty when a display answers, or when the chosen platform needs none (offscreen); else the one
// line that says no display could be opened.
std::string NoDisplayReason(const DisplaySettings& settings);
