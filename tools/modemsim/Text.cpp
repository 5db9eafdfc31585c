/*
 * Builds the digits from the lowest up, then pads on the left; a longer number is never cut.
 */
#include "modemsim/Text.h"

namespace modemsim {

std::string Hex(unsigned long long value, int width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Runs at least once, so 0 gives "0".
    do {
        out.insert(out.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (static_cast<int>(out.size()) < width) {
        out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    }
    return out;
}

}  // namespace modemsim
