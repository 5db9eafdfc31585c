// Septets packed into octets, lowest bits first, as SMS and USSD carry 7-bit text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "messages/Gsm7.h"
#include "messages/Hex.h"

// `fillBits` zero bits come first: the padding that starts the text on a septet boundary after a
// user data header.
Octets PackSeptets(std::span<const std::uint8_t> septets, unsigned fillBits = 0);

// `count` septets after `fillBits` bits; nothing when the octets hold fewer.
std::optional<Septets> UnpackSeptets(std::span<const std::uint8_t> octets, std::size_t count,
                                     unsigned fillBits = 0);

// USSD strings carry no septet count, so seven spare bits at the end would read as a final @: the
// sender pads them with a CR instead, and doubles a wanted final CR that would end on an octet
// boundary, where the receiver drops one.
Octets PackUssd(std::span<const std::uint8_t> septets);
Septets UnpackUssd(std::span<const std::uint8_t> octets);
