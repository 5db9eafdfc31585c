// A message's user data: the header (only concatenation is read from it) and the text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "messages/DataCoding.h"
#include "messages/Hex.h"

// Which part of a message split in several this one is.
struct MessagePart {
    unsigned reference = 0;  // the same in every part of one message
    unsigned total = 0;
    unsigned sequence = 0;  // 1 to total
};

// The bit of a message's first octet that says its user data starts with a header (TP-UDHI), in a
// received message and in one to send alike.
constexpr std::uint8_t kUserDataHeaderIndicator = 0x40;

struct UserData {
    std::wstring text;
    std::optional<MessagePart> part;
};

// `length` is the user data length field: septets in 7-bit text, octets otherwise, the header
// included. Nothing when the data is shorter than it says or the header runs past its end. 8-bit
// data shows as Latin-1 characters, which is what operators' 8-bit texts are in practice.
std::optional<UserData> ReadUserData(std::span<const std::uint8_t> data, std::uint8_t length, bool hasHeader,
                                     Alphabet alphabet);

// The header that marks a part (8-bit reference).
Octets PartHeader(const MessagePart& part);
