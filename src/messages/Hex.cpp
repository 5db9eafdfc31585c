/*
 * Converts hexadecimal text to octets and back. Reading is all or nothing: one bad digit discards
 * the octets gathered so far, so a caller never sees half a result. Writing has no failing case.
 */
#include "messages/Hex.h"

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Octets> OctetsFromHex(std::string_view hex) {
    // The even length keeps hex[i + 1] within the text below. Empty text passes and gives an empty
    // list, not a failure.
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    Octets octets;
    octets.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = DigitValue(hex[i]);
        const int low = DigitValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        octets.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return octets;
}

std::string HexFromOctets(std::span<const std::uint8_t> octets) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(octets.size() * 2);
    for (const std::uint8_t octet : octets) {
        hex.push_back(kDigits[octet >> 4]);
        hex.push_back(kDigits[octet & 0x0F]);
    }
    return hex;
}
