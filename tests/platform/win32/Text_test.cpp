#include "win32/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tovisk::win32::FromUtf8;
using tovisk::win32::ToUtf8;

// Modem lines, file names and device strings: UTF-8 where anything goes beyond ASCII, and Latin-1
// or garbage where the firmware or the file system had it so. Nothing may be lost.
TEST(Text, DecodesUtf8AndReadsOtherBytesAsLatin1) {
    struct Row {
        std::string bytes;
        std::wstring text;
    };
    const std::vector<Row> rows = {
        {"", L""},
        {"ZTE NMEA Device", L"ZTE NMEA Device"},
        {"Telef\xC3\xB3nica", L"Telef\u00F3nica"},
        {"\xE2\x80\x9DWCDMA\xE2\x80\x9D", L"\u201DWCDMA\u201D"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xb6", L"\u00e9\u20ac\U0001F4F6"},
        {"caf\xe9", L"caf\u00e9"},                          // Latin-1 text
        {"\xc3", L"\u00c3"},                                // sequence cut short at the end
        {"\xE2\x80", L"\u00E2\u0080"},                      // three-byte sequence cut short
        {"\xc3(", L"\u00c3("},                              // lead byte without continuation
        {"\xc0\xaf", L"\u00c0\u00af"},                      // overlong form of '/'
        {"\xed\xa0\x80", L"\u00ed\u00a0\u0080"},            // encoded surrogate
        {"\xf4\x90\x80\x80", L"\u00f4\u0090\u0080\u0080"},  // beyond U+10FFFF
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FromUtf8(row.bytes), row.text) << row.bytes;
    }
}

TEST(Text, EncodesEveryCharacterAndReplacesWhatIsNoScalarValue) {
    EXPECT_EQ(ToUtf8(L"M\u00FCnchen \u20AC \U0001F4F6"), "M\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x93\xB6");
    EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
    const std::wstring round = L"Demo Internet \u00E9\u20AC\U0001F4F6";
    EXPECT_EQ(FromUtf8(ToUtf8(round)), round);
}

}  // namespace
