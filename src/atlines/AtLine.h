// Tests and conversions on single lines that a modem sends, shared by every driver and the probe.
// They work on the text alone, so they are tested with tables of real lines.
#pragma once

#include <string>
#include <string_view>

#include "win32/Types.h"

// Longest part of a line the parsers look at; the serial link reads at most this much at a time.
inline constexpr std::size_t kMaxLineLength = 1024;

// The part of a line the parsers look at: its first kMaxLineLength characters.
std::string_view ParsedPart(const char* line);

// The line without the blanks (spaces and tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// A line that ends the command in flight: "OK", "ERROR", "COMMAND NOT SUPPORT" (Huawei's own error
// text), "TOO MANY PARAMETERS", "NO CARRIER", "NO DIALTONE", "BUSY", "NO ANSWER", or an extended
// "+CME ERROR"/"+CMS ERROR" report. Blanks around it do not
// count; a text that merely contains OK (an operator called OKTEL) is no final result.
bool IsFinalResult(std::string_view line);

// The one final result that says the command succeeded: "OK", blanks around it not counting.
bool IsOkResult(std::string_view line);

// The modem repeating a command while echo is on. Firmware echoes the command as it was typed, so
// "ati" is an echo too.
bool IsCommandEcho(std::string_view line);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view word);

// A number as the standard string-to-long conversion reads it in the given base (leading blanks
// skipped, stops at the first character that is no digit, 0 without digits), held to the range of
// a 32-bit payload: flow report fields are 64-bit hexadecimal and must not wrap.
LONG ParseNumber(const char* text, int base);

// A byte total of a flow report, read whole (some firmwares write 16 hexadecimal digits) with the
// same conversion; digits beyond the signed 64-bit range give its largest value. A minus sign keeps
// the value negative, a total the window ignores, rather than wrapping it to a huge one.
LONGLONG ParseHexTotal(const char* text);
