// The list's texts against the swprintf formats they stand for: the same text for every value,
// rounding ties, negative counts and sums too large for the quick way included.
#include "history/HistoryTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <random>
#include <string>

namespace {

std::wstring Printed(const wchar_t* format, double value) {
    wchar_t text[128];
    std::swprintf(text, std::size(text), format, value);
    return text;
}

std::wstring PrintedMegabytes(const wchar_t* prefix, float bytes) {
    // Multiplying by 1/1024 twice is a division by 1048576 in powers of two, so it adds no
    // rounding for the values tested. Only the two decimals of the format round.
    return prefix + Printed(L"%.2f MB", static_cast<double>(bytes * (1.0F / 1024) * (1.0F / 1024)));
}

TEST(HistoryTexts, MegabytesReadAsPrintfWritesThem) {
    const float rows[] = {
        0,
        5000,
        1048576,
        -1048576,
        -5000,
        -0.0F,
        // Ties at the hundredth: 0.125, 0.375, 2.5 hundredths of a megabyte and their neighbours.
        131072,
        393216,
        26214.4F,
        131071,
        131073,
        10485,
        10486,
        2147483647.0F,
        -2147483648.0F,
        4.2e9F,
        9.2e18F,
        3.0e38F,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    for (const float bytes : rows) {
        SCOPED_TRACE(bytes);
        // Texts are compared, not numbers, so the NaN row can match and the sign in "-0.00"
        // counts.
        EXPECT_EQ(MegabytesText(L"", bytes), PrintedMegabytes(L"", bytes));
    }
    EXPECT_EQ(MegabytesText(L"Total Uploaded : ", 1572864), L"Total Uploaded : 1.50 MB");
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<long long> counts(-3'000'000'000LL, 3'000'000'000LL);
    for (int i = 0; i < 200'000; ++i) {
        const auto bytes = static_cast<float>(counts(random));
        ASSERT_EQ(MegabytesText(L"", bytes), PrintedMegabytes(L"", bytes)) << bytes;
    }
}

TEST(HistoryTexts, DatesAndTimesHaveTheirZerosInFront) {
    // The fields run year, month, day of week, day, then the time. Year 99 must read as 0099,
    // while 30827 keeps its five digits, since %04d sets only a minimum width.
    const SYSTEMTIME rows[] = {
        {2026, 3, 0, 1, 0, 0, 0, 0},    {2026, 12, 0, 31, 23, 59, 59, 999}, {1601, 1, 0, 1, 9, 5, 7, 0},
        {30827, 12, 0, 31, 0, 0, 0, 0}, {99, 10, 0, 10, 10, 10, 10, 0},
    };
    for (const SYSTEMTIME& time : rows) {
        wchar_t date[32];
        wchar_t clock[32];
        std::swprintf(date, std::size(date), L"%02d/%02d/%04d", time.wDay, time.wMonth, time.wYear);
        std::swprintf(clock, std::size(clock), L"%02d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
        EXPECT_EQ(DateText(time), date);
        EXPECT_EQ(TimeText(time), clock);
    }
}

}  // namespace
