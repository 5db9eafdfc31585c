// Wide text to UTF-8 and back.
#include "win32/Text.h"

namespace tovisk::win32 {

namespace {

// The length of the well-formed sequence at the start of `text` and its code point; 0 when the
// first byte does not begin one (overlong forms and surrogates included).
std::size_t DecodeOne(std::string_view text, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms, F5 and above only points beyond U+10FFFF, and 80
    // to BF are continuation bytes, so all of these fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Catches what the lead byte alone can't: E0 80 80 is overlong, ED A0 80 is the surrogate
    // D800, and F4 90 80 80 is 0x110000.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    // Enough for any input, since each character consumes at least one byte.
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        char32_t point = lead;
        std::size_t length = 1;
        if (lead >= 0x80) {
            length = DecodeOne(text, point);
            if (length == 0) {
                // DecodeOne may have overwritten `point` before failing, so it is set again. Only
                // the lead byte is consumed and decoding resumes at the next one: C3 28 reads as
                // U+00C3 and then "(".
                point = lead;
                length = 1;
            }
        }
        out.push_back(static_cast<wchar_t>(point));
        text.remove_prefix(length);
    }
    return out;
}

// Not an exact inverse of FromUtf8 for malformed input: a lone byte E9 reads as U+00E9 and is
// written back as C3 A9.
std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t wide : text) {
        auto c = static_cast<char32_t>(wide);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 gives C3 from its top bits and A9 from its low six.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace tovisk::win32
