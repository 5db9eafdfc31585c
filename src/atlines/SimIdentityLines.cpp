/*
 * Reads the IMSI and the MNC length out of single answer lines. Both functions trim blanks, check
 * the whole shape of the answer and return nothing on any mismatch, so a caller can offer them
 * lines of other kinds.
 */
#include "atlines/SimIdentityLines.h"

#include <algorithm>
#include <cctype>

#include "atlines/AtLine.h"

namespace {

constexpr std::size_t kMinImsiDigits = 6;  // MCC, MNC and at least a digit of the subscriber
constexpr std::size_t kMaxImsiDigits = 15;
constexpr std::string_view kSimOk = "144";  // SW1 0x90: the read succeeded
// The fourth byte of the answer's hex text is characters 6 and 7; its low half is the length.
constexpr std::size_t kLengthNibble = 7;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

std::optional<std::string> ImsiFromLine(std::string_view line) {
    line = TrimBlanks(line);
    const bool digits = std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    // all_of is true for an empty line; the minimum length is what rejects it.
    if (line.size() < kMinImsiDigits || line.size() > kMaxImsiDigits || !digits) {
        return std::nullopt;
    }
    return std::string(line);
}

std::optional<int> MncLengthFromEfAd(std::string_view line) {
    line = TrimBlanks(line);
    if (!line.starts_with(kSimAccessPrefix)) {
        return std::nullopt;
    }
    line = TrimBlanks(line.substr(kSimAccessPrefix.size()));
    const std::size_t comma = line.find(',');
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // A lone quote is found by both searches, so `close` equals `open` and the answer is refused.
    if (comma == std::string_view::npos || TrimBlanks(line.substr(0, comma)) != kSimOk ||
        open == std::string_view::npos || close <= open) {
        return std::nullopt;
    }
    const std::string_view hex = line.substr(open + 1, close - open - 1);
    if (hex.size() <= kLengthNibble) {
        return std::nullopt;
    }
    // In "00000002" character 7 is '2', so the length is 2. The size test above keeps this index
    // in range, and a non-hex character gives -1, which is refused below.
    const int length = HexDigit(hex[kLengthNibble]);
    if (length != 2 && length != 3) {
        return std::nullopt;
    }
    return length;
}
