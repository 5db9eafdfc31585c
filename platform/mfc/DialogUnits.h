// Dialog units to pixels, with the base units of the 8-point dialog font the templates were laid out
// for (6 by 13 pixels for 4 by 8 units), so a window has the pixel size its template gives.
#pragma once

#include "gdi/WinDef.h"

namespace tovisk::mfc {

// number * numerator / denominator, rounded half away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// Each of x, y, width and height is mapped on its own, as the dialog manager does, so a control's
// right edge is x + cx of the mapped values.
RECT DialogUnitsToPixels(int x, int y, int cx, int cy);

}  // namespace tovisk::mfc
