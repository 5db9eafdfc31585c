// For implementers inside the framework: the screen the windows are placed on, which a test may set.
#pragma once

#include <optional>

#include "user32/User32.h"

namespace tovisk::user32::detail {

struct ScreenAreas {
    RECT screen;
    RECT workArea;  // what the desktop leaves to windows (the screen less its panels)
};

ScreenAreas CurrentScreen();
void OverrideScreen(std::optional<ScreenAreas> areas);

}  // namespace tovisk::user32::detail
