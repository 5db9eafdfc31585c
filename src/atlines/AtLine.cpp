/*
 * Classifies modem lines and reads numbers from them, with no state between calls. The line tests
 * work on views and copy nothing; final results are matched in exact case after trimming, while
 * the echo test and the IgnoreCase helpers fold ASCII letters only. The number readers rest on
 * strtoll and so need terminated text.
 */
#include "atlines/AtLine.h"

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
    return text.substr(0, prefix.size()) == prefix;
}

// Whole lines that end a command: the standard final result codes, and two error texts of Huawei's
// own ("TOO MANY PARAMETERS" is what several firmwares answer to a malformed command).
constexpr std::string_view kFinalResults[] = {
    "OK",          "ERROR", "COMMAND NOT SUPPORT", "NO CARRIER",
    "NO DIALTONE", "BUSY",  "NO ANSWER",           "TOO MANY PARAMETERS",
};

}  // namespace

std::string_view ParsedPart(const char* line) {
    // strnlen stops at the limit, so a longer line is cut there and not scanned to its end.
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
    for (const std::string_view result : kFinalResults) {
        if (text == result) {
            return true;
        }
    }
    // Matched as prefixes because a code or text follows, as in "+CME ERROR: 10".
    return StartsWith(text, "+CME ERROR") || StartsWith(text, "+CMS ERROR");
}

bool IsOkResult(std::string_view line) {
    return TrimBlanks(line) == "OK";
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
    // Adding to i, not subtracting from text.size(), avoids an unsigned wrap when word is the
    // longer one; an empty word is found in any text.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, word.size()), word)) {
            return true;
        }
    }
    return false;
}

LONG ParseNumber(const char* text, int base) {
    const long long value = std::strtoll(text, nullptr, base);
    // Read as 64 bits first, then clamped: "FFFFFFFF" in base 16 is 4294967295 and comes back as
    // 2147483647, not -1.
    if (value > std::numeric_limits<LONG>::max()) {
        return std::numeric_limits<LONG>::max();
    }
    if (value < std::numeric_limits<LONG>::min()) {
        return std::numeric_limits<LONG>::min();
    }
    return static_cast<LONG>(value);
}

LONGLONG ParseHexTotal(const char* text) {
    return std::strtoll(text, nullptr, 16);
}
