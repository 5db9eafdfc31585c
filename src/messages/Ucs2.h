// UCS2 text as SMS and USSD carry it: 16-bit big-endian units, characters beyond the basic plane
// as surrogate pairs (senders write UTF-16 and call it UCS2).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "messages/Hex.h"

// An unpaired surrogate reads as U+FFFD, and an odd last octet is dropped, so that the rest of a
// damaged message still shows.
std::wstring TextFromUcs2(std::span<const std::uint8_t> octets);

Octets Ucs2FromText(std::wstring_view text);

// The 16-bit units a text takes.
std::size_t Ucs2Units(std::wstring_view text);
