// Where the traffic window goes. It floats near the notification area, in the corner where the
// main window sits too; it must cover none of the main window's fields. Pure: the main window
// hands it the sizes and the screen.
#pragma once

#include "mfc/Types.h"

// The top left corner for a traffic window of `size`, beside the main window at `main`, on a screen
// `screenWidth` wide whose part above the taskbar ends at `bottom`: just left of the main window,
// directly above the taskbar; where the screen is too narrow for that, flush with the screen's right
// edge just above the main window; where it is too short for that as well, flush in the corner.
// Beside comes first because a window manager may add the frame after the window is placed, and a
// frame that grows the window downwards is then kept above the taskbar rather than over the main
// window.
CPoint TrafficWindowOrigin(CSize size, const CRect& main, int screenWidth, int bottom);
