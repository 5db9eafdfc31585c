/*
 * Scales dialog units to pixels in rounded integer arithmetic, putting each coordinate through
 * MulDiv separately.
 */
#include "mfc/DialogUnits.h"

#include <cstdint>
#include <cstdlib>

namespace tovisk::mfc {

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // Widened before multiplying, so the product of two ints cannot overflow.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Rounds the magnitude, then restores the sign: 5 * 6 / 4 gives (30 + 2) / 4 = 8, and -5 gives
    // -8.
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
    const int left = MulDiv(x, kBaseUnitX, 4);
    const int top = MulDiv(y, kBaseUnitY, 8);
    return {left, top, left + MulDiv(cx, kBaseUnitX, 4), top + MulDiv(cy, kBaseUnitY, 8)};
}

}  // namespace tovisk::mfc
