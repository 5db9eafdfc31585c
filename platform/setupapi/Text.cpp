/*
 * Converts UTF-8 to wide text without rejecting any input. Widen hands the remaining text to
 * DecodeOne, which checks the one sequence at its start and returns its length. A length of 0
 * makes Widen take a single byte as its own code point, so each pass consumes at least one byte
 * and the loop ends.
 */
#include "setupapi/Text.h"

namespace tovisk::platform::setupapi {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length and code point of the UTF-8 sequence at the start of text, or 0 when it is not a valid,
// shortest-form sequence of a scalar value.
std::size_t DecodeOne(std::string_view text, char32_t& codePoint) {
    // The text must not be empty; Widen's loop condition sees to that.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) {
        return 0;
    }
    return length;
}

}  // namespace

std::wstring Widen(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    while (!text.empty()) {
        char32_t codePoint = 0;
        std::size_t length = DecodeOne(text, codePoint);
        if (length == 0) {
            // Overwrites the partial value a failed decode may have left.
            codePoint = static_cast<unsigned char>(text[0]);
            length = 1;
        }
        wide.push_back(static_cast<wchar_t>(codePoint));
        text.remove_prefix(length);
    }
    return wide;
}

}  // namespace tovisk::platform::setupapi
