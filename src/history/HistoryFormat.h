// The text of the "History" file: one token per record, six ';'-separated decimal fields (start high
// and low half, end high and low half, bytes received, bytes sent), one record per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/History.h"

// White space and NUL end a token.
bool IsHistorySeparator(char c);

// One record per token of 2 to 255 characters, in file order. Fields are an optional sign and
// decimal digits. The four time fields are taken modulo 2^32, so an unsigned half above 2147483647
// reads back as the same 32 bits; the two byte counts are taken modulo 2^64, so the exact totals
// read back and the signed 32-bit counts of older files read as they always did. A field that is
// missing or does not fit reads as 0, and anything after the sixth field is ignored.
std::vector<HistoryRecord> ParseHistoryText(std::string_view text);

// Four unsigned 32-bit halves, two signed 64-bit counts and five separators.
inline constexpr std::size_t kLongestHistoryLine = 4 * 10 + 2 * 20 + 5;

// The record's line, line end included.
std::string FormatHistoryLine(const HistoryRecord& record);
