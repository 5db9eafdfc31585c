#include "setupapi/Text.h"

#include <gtest/gtest.h>

#include <vector>

using tovisk::platform::setupapi::Widen;

namespace {

TEST(Text, DecodesUtf8AndReadsOtherBytesAsLatin1) {
    struct Row {
        std::string bytes;
        std::wstring text;
    };
    const std::vector<Row> rows = {
        {"", L""},
        {"ZTE NMEA Device", L"ZTE NMEA Device"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x93\xb6", L"\u00e9\u20ac\U0001F4F6"},
        {"caf\xe9", L"caf\u00e9"},                          // Latin-1 text
        {"\xc3", L"\u00c3"},                                // sequence cut short at the end
        {"\xc3(", L"\u00c3("},                              // lead byte without continuation
        {"\xc0\xaf", L"\u00c0\u00af"},                      // overlong form of '/'
        {"\xed\xa0\x80", L"\u00ed\u00a0\u0080"},            // encoded surrogate
        {"\xf4\x90\x80\x80", L"\u00f4\u0090\u0080\u0080"},  // beyond U+10FFFF
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Widen(row.bytes), row.text) << row.bytes;
    }
}

}  // namespace
