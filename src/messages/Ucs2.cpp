/*
 * Converts between text and big-endian 16-bit units, with one wchar_t standing for a whole code
 * point. Ucs2Units must count what Ucs2FromText writes, because the sender cuts parts by that
 * count.
 */
#include "messages/Ucs2.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void PushUnit(Octets& octets, unsigned unit) {
    octets.push_back(static_cast<std::uint8_t>(unit >> 8));
    octets.push_back(static_cast<std::uint8_t>(unit & 0xFF));
}

}  // namespace

std::wstring TextFromUcs2(std::span<const std::uint8_t> octets) {
    std::wstring text;
    const std::size_t units = octets.size() / 2;
    auto unitAt = [&](std::size_t n) {
        return static_cast<unsigned>(octets[2 * n] << 8 | octets[2 * n + 1]);
    };
    for (std::size_t n = 0; n < units; ++n) {
        const unsigned unit = unitAt(n);
        // The bounds check comes before the look at the next unit, so a high half at the very end
        // is replaced.
        if (IsHighSurrogate(unit) && n + 1 < units && IsLowSurrogate(unitAt(n + 1))) {
            const unsigned low = unitAt(++n);
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text.push_back(static_cast<wchar_t>(kReplacement));
        } else {
            text.push_back(static_cast<wchar_t>(unit));
        }
    }
    return text;
}

Octets Ucs2FromText(std::wstring_view text) {
    Octets octets;
    octets.reserve(text.size() * 2);
    for (const wchar_t c : text) {
        char32_t code = static_cast<char32_t>(c);
        // Half a pair or a value beyond Unicode cannot be written as a character of its own.
        if (code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) {
            code = kReplacement;
        }
        if (code >= 0x10000) {
            PushUnit(octets, 0xD800 + ((code - 0x10000) >> 10));
            PushUnit(octets, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            PushUnit(octets, code);
        }
    }
    return octets;
}

std::size_t Ucs2Units(std::wstring_view text) {
    std::size_t units = 0;
    for (const wchar_t c : text) {
        // Values beyond 0x10FFFF count as 1, as they are written as one U+FFFD.
        units += static_cast<unsigned>(c) >= 0x10000 && static_cast<unsigned>(c) <= 0x10FFFF ? 2 : 1;
    }
    return units;
}
