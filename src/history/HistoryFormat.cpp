#include "history/HistoryFormat.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shorter tokens are stray characters (and what a read at the end of the file leaves); a longer one
// cannot come from a written line (kLongestHistoryLine).
constexpr std::size_t kShortestToken = 2;
constexpr std::size_t kLongestToken = 255;
constexpr int kFieldCount = 6;
static_assert(kLongestHistoryLine <= kLongestToken, "every written line loads back");

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One field: an optional sign and at least one digit, taken modulo 2^64. Returns where the field
// ends, or null when there is none, leaving value as it was.
const char* ScanField(const char* p, const char* end, ULONGLONG& value) {
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) {
        ++p;
    }
    if (p == end || !IsDigit(*p)) {
        return nullptr;
    }
    ULONGLONG magnitude = 0;
    for (; p != end && IsDigit(*p); ++p) {
        magnitude = magnitude * 10 + static_cast<ULONGLONG>(*p - '0');
    }
    value = negative ? 0u - magnitude : magnitude;
    return p;
}

// Scans the fields from p into record and returns where the scan stopped. No field character is a
// separator, so the scan never leaves the token.
const char* ScanToken(const char* p, const char* end, HistoryRecord& record) {
    ULONGLONG fields[kFieldCount] = {};
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) {
            if (p == end || *p != ';') {
                break;
            }
            ++p;
        }
        const char* const next = ScanField(p, end, fields[i]);
        if (next == nullptr) {
            break;
        }
        p = next;
    }
    // The low 32 bits of a field modulo 2^64 are the field modulo 2^32.
    const auto half = [&fields](int i) { return static_cast<DWORD>(fields[i]); };
    record = {{half(1), half(0)},
              {half(3), half(2)},
              static_cast<LONGLONG>(fields[4]),
              static_cast<LONGLONG>(fields[5])};
    return p;
}

}  // namespace

bool IsHistorySeparator(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

std::vector<HistoryRecord> ParseHistoryText(std::string_view text) {
    std::vector<HistoryRecord> records;
    // Written files hold one token per line, so the line count sizes the list once for all, with
    // room for half as many again: a loaded store goes on to add a record per connection, and a
    // list that only just fits would be copied whole by the second of them. Room not yet used
    // costs no memory, as its pages are never touched.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    records.reserve(lines + lines / 2);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        if (IsHistorySeparator(*p)) {
            ++p;
            continue;
        }
        // One pass: the token's end is sought from where the scan stopped, which on a written line
        // is the end already.
        const char* const token = p;
        HistoryRecord record;
        p = ScanToken(p, end, record);
        while (p != end && !IsHistorySeparator(*p)) {
            ++p;
        }
        const auto length = static_cast<std::size_t>(p - token);
        if (length >= kShortestToken && length <= kLongestToken) {
            records.push_back(record);
        }
    }
    return records;
}

std::string FormatHistoryLine(const HistoryRecord& record) {
    char line[kLongestHistoryLine + 2];
    const int length = std::snprintf(
        line, sizeof line, "%u;%u;%u;%u;%lld;%lld\n", record.startTime.dwHighDateTime,
        record.startTime.dwLowDateTime, record.endTime.dwHighDateTime, record.endTime.dwLowDateTime,
        static_cast<long long>(record.bytesReceived), static_cast<long long>(record.bytesSent));
    return {line, static_cast<std::size_t>(length)};
}
