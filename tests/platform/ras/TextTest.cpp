#include <gtest/gtest.h>

#include "ras/detail/Text.h"

namespace tovisk::ras::detail {
namespace {

TEST(FromUtf8, DecodesWellFormedText) {
    EXPECT_EQ(FromUtf8("Demo Internet"), L"Demo Internet");
    EXPECT_EQ(FromUtf8("M\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x93\xB6"), L"M\u00FCnchen \u20AC \U0001F4F6");
}

// A file name in Latin-1 still lists as a name, each stray byte as its Latin-1 character.
TEST(FromUtf8, ReadsStrayBytesAsLatin1) {
    EXPECT_EQ(FromUtf8("M\xFCnchen"), L"M\u00FCnchen");
    EXPECT_EQ(FromUtf8("\xC3"), L"\u00C3");
    EXPECT_EQ(FromUtf8("\xC0\xAF"), L"\u00C0\u00AF");
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), L"\u00ED\u00A0\u0080");
}

}  // namespace
}  // namespace tovisk::ras::detail
