/*
 * Takes the user data of a message apart into its text and its place among parts, and writes the
 * header that marks a part. ReadUserData bounds the data by the length field, lets ReadHeader look
 * for a concatenation element, and decodes what follows the header in the given alphabet. Each
 * length is checked against the octets at hand before it is used.
 */
#include "messages/UserData.h"

#include "messages/Gsm7.h"
#include "messages/SeptetPacking.h"
#include "messages/Ucs2.h"

namespace {

constexpr std::uint8_t kConcat8 = 0x00;   // concatenated message, 8-bit reference
constexpr std::uint8_t kConcat16 = 0x08;  // the same with a 16-bit reference

// An element whose count is 0 or whose sequence number is outside 1..count is to be ignored.
std::optional<MessagePart> PartOf(std::uint8_t id, std::span<const std::uint8_t> value) {
    MessagePart part;
    if (id == kConcat8 && value.size() == 3) {
        // The values 2A 03 01 are part 1 of 3 with reference 42.
        part = {value[0], value[1], value[2]};
    } else if (id == kConcat16 && value.size() == 4) {
        part = {static_cast<unsigned>(value[0] << 8 | value[1]), value[2], value[3]};
    } else {
        return std::nullopt;
    }
    if (part.total == 0 || part.sequence == 0 || part.sequence > part.total) {
        return std::nullopt;
    }
    return part;
}

// Nothing when an element runs past the header's end.
std::optional<std::optional<MessagePart>> ReadHeader(std::span<const std::uint8_t> header) {
    // The outer optional tells a broken header from a sound one; the inner one is empty when a
    // sound header has no usable part element.
    std::optional<MessagePart> found;
    std::size_t at = 0;
    while (at < header.size()) {
        if (at + 2 > header.size() || at + 2 + header[at + 1] > header.size()) {
            return std::nullopt;
        }
        if (const std::optional<MessagePart> part =
                PartOf(header[at], header.subspan(at + 2, header[at + 1]))) {
            // Elements of other kinds are stepped over, and the last usable one counts.
            found = part;
        }
        at += 2 + header[at + 1];
    }
    return found;
}

std::wstring Latin1(std::span<const std::uint8_t> octets) {
    // Each octet becomes the character with the same code, 0 to 255.
    return std::wstring(octets.begin(), octets.end());
}

}  // namespace

std::optional<UserData> ReadUserData(std::span<const std::uint8_t> data, std::uint8_t length, bool hasHeader,
                                     Alphabet alphabet) {
    // The length counts septets in 7-bit text, rounded up to octets here: 160 gives 1127 / 8 =
    // 140.
    const std::size_t octets = alphabet == Alphabet::Gsm7 ? (length * 7U + 7) / 8 : length;
    if (octets > data.size()) {
        return std::nullopt;
    }
    data = data.first(octets);
    UserData out;
    std::size_t headerOctets = 0;
    if (hasHeader) {
        // The first octet is the header's length without itself, hence the 1.
        if (data.empty() || 1U + data[0] > data.size()) {
            return std::nullopt;
        }
        headerOctets = 1U + data[0];
        const auto part = ReadHeader(data.subspan(1, data[0]));
        if (!part) {
            return std::nullopt;
        }
        out.part = *part;
    }
    if (alphabet == Alphabet::Gsm7) {
        // The text starts at the first septet boundary after the header.
        const std::size_t skipped = (headerOctets * 8 + 6) / 7;
        // A 6-octet header takes (48 + 6) / 7 = 7 septets, and the length field includes them.
        if (skipped > length) {
            return std::nullopt;
        }
        // Septets are counted from the start of the user data, so the header is unpacked along
        // with the text and then skipped.
        const Septets septets = *UnpackSeptets(data, length);
        out.text = TextFromGsm7(std::span(septets).subspan(skipped));
    } else if (alphabet == Alphabet::Ucs2) {
        out.text = TextFromUcs2(data.subspan(headerOctets));
    } else {
        out.text = Latin1(data.subspan(headerOctets));
    }
    return out;
}

Octets PartHeader(const MessagePart& part) {
    // 5 octets follow the first, and 3 is the size of the element's value. SmsSubmit.cpp counts on
    // these six octets.
    return {5,
            kConcat8,
            3,
            static_cast<std::uint8_t>(part.reference),
            static_cast<std::uint8_t>(part.total),
            static_cast<std::uint8_t>(part.sequence)};
}
