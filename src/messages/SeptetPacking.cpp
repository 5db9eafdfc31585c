/*
 * Packs 7-bit values into a continuous run of bits and takes them out again. Both directions keep
 * a bit position `at`: at / 8 is the octet and at % 8 the shift within it. The USSD pair builds on
 * the plain pair and adds or drops the padding CR.
 */
#include "messages/SeptetPacking.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;

}  // namespace

Octets PackSeptets(std::span<const std::uint8_t> septets, unsigned fillBits) {
    const std::size_t bits = fillBits + septets.size() * 7;
    Octets octets((bits + 7) / 8, 0);
    std::size_t at = fillBits;
    for (const std::uint8_t septet : septets) {
        const unsigned value = septet & 0x7FU;
        octets[at / 8] |= static_cast<std::uint8_t>(value << (at % 8));
        // From offset 0 or 1 the seven bits fit in one octet. From offset 3, five bits fit and
        // value >> 5 carries the other two over. Without the test, a last septet ending exactly on
        // an octet boundary would touch an octet past the end.
        if (at % 8 > 1) {
            octets[at / 8 + 1] |= static_cast<std::uint8_t>(value >> (8 - at % 8));
        }
        at += 7;
    }
    return octets;
}

std::optional<Septets> UnpackSeptets(std::span<const std::uint8_t> octets, std::size_t count,
                                     unsigned fillBits) {
    // The min keeps the subtraction from wrapping when the fill bits exceed the octets held.
    if (count > (octets.size() * 8 - std::min<std::size_t>(fillBits, octets.size() * 8)) / 7) {
        return std::nullopt;
    }
    Septets septets;
    septets.reserve(count);
    std::size_t at = fillBits;
    for (std::size_t n = 0; n < count; ++n, at += 7) {
        unsigned value = octets[at / 8] >> (at % 8);
        if (at % 8 > 1) {
            value |= static_cast<unsigned>(octets[at / 8 + 1]) << (8 - at % 8);
        }
        septets.push_back(static_cast<std::uint8_t>(value & 0x7FU));
    }
    return septets;
}

Octets PackUssd(std::span<const std::uint8_t> septets) {
    Septets padded(septets.begin(), septets.end());
    // Seven septets take 49 of 56 bits, leaving seven spare; the CR fills them as an eighth
    // septet.
    const bool sevenSpare = padded.size() % 8 == 7;
    const bool wantedCrOnBoundary =
        padded.size() % 8 == 0 && !padded.empty() && padded.back() == kCarriageReturn;
    if (sevenSpare || wantedCrOnBoundary) {
        padded.push_back(kCarriageReturn);
    }
    return PackSeptets(padded);
}

Septets UnpackUssd(std::span<const std::uint8_t> octets) {
    const std::size_t count = octets.size() * 8 / 7;
    // The count is what the octets hold, rounded down, so there is always a result to dereference.
    Septets septets = *UnpackSeptets(octets, count);
    if ((octets.size() * 8) % 7 == 0 && !septets.empty() && septets.back() == kCarriageReturn) {
        septets.pop_back();
    }
    return septets;
}
