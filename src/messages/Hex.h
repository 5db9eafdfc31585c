// Octets written as hexadecimal text, as PDU mode and UCS2 text carry them over the AT line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Octets = std::vector<std::uint8_t>;

// Nothing when the text has an odd length or a character that is no hexadecimal digit; either case
// of letters is read.
std::optional<Octets> OctetsFromHex(std::string_view hex);

// Upper-case digits, two per octet, as sticks write them.
std::string HexFromOctets(std::span<const std::uint8_t> octets);
