/*
 * Helpers for taking apart the lines a modem sends: cutting and trimming them, telling final
 * results and command echoes from other text, and converting numbers and characters. They keep no
 * state, and the ones returning a string_view point into the caller's buffer, which must outlive
 * the result. Letter case is folded for ASCII alone, so the locale plays no part in comparisons.
 */
#include "modem/AtLine.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so one shorter than the prefix just compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Length of the UTF-8 sequence that starts at text[0] and the scalar value it encodes; 0 when the
// bytes there are no valid, shortest-form sequence.
std::size_t DecodeUtf8(std::string_view text, char32_t& value) {
    // The text must not be empty. An ASCII lead matches no form below and gives 0 as well;
    // WidenModemText then takes the byte as it is.
    const auto lead = static_cast<unsigned char>(text[0]);
    struct Form {
        unsigned char first;
        unsigned char last;
        std::size_t length;
        char32_t payloadMask;
        char32_t minimum;
    };
    static constexpr Form kForms[] = {
        {0xC2, 0xDF, 2, 0x1F, 0x80},
        {0xE0, 0xEF, 3, 0x0F, 0x800},
        {0xF0, 0xF4, 4, 0x07, 0x10000},
    };
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if (lead >= candidate.first && lead <= candidate.last) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return 0;
    }
    const std::size_t length = form->length;
    const char32_t minimum = form->minimum;
    value = lead & form->payloadMask;
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        // A continuation octet adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9,
        // é.
        value = (value << 6) | (next & 0x3Fu);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The minimum rejects overlong spellings: E0 80 80 fits the three-octet form but gives 0,
    // below 0x800.
    return value < minimum || value > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string_view ParsedPart(const char* line) {
    return std::string_view(line, strnlen(line, kMaxLineLength));
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsFinalResult(std::string_view line) {
    const std::string_view text = TrimBlanks(line);
    // The plain words must be the whole trimmed line; the two error forms match by prefix, as an
    // error code may follow.
    return text == "OK" || text == "ERROR" || text == "COMMAND NOT SUPPORT" || text == "NO CARRIER" ||
           StartsWith(text, "+CME ERROR") || StartsWith(text, "+CMS ERROR");
}

bool IsCommandEcho(std::string_view line) {
    return line.size() >= 2 && ToLowerAscii(line[0]) == 'a' && ToLowerAscii(line[1]) == 't';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view word) {
    // Adding on the left avoids the unsigned wrap a subtraction would give when the word is longer
    // than the text. An empty word is found at once.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, word.size()), word)) {
            return true;
        }
    }
    return false;
}

LONG ParseNumber(const char* text, int base) {
    // Without digits the result is 0. The wider type lets values outside LONG be clamped rather
    // than wrapped: hexadecimal FFFFFFFF becomes 2147483647, not -1.
    const long long value = std::strtoll(text, nullptr, base);
    if (value > std::numeric_limits<LONG>::max()) {
        return std::numeric_limits<LONG>::max();
    }
    if (value < std::numeric_limits<LONG>::min()) {
        return std::numeric_limits<LONG>::min();
    }
    return static_cast<LONG>(value);
}

std::wstring WidenModemText(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    while (!text.empty()) {
        char32_t value = 0;
        std::size_t length = DecodeUtf8(text, value);
        // A byte that starts no valid sequence is read as Latin-1. Consuming at least one byte per
        // pass is what ends the loop.
        if (length == 0) {
            value = static_cast<unsigned char>(text[0]);
            length = 1;
        }
        wide.push_back(static_cast<wchar_t>(value));
        text.remove_prefix(length);
    }
    return wide;
}
