/*
 * Checks the conversions between calendar times and FILETIME stamps, which count 100 ns ticks from
 * the start of 1601. Small helpers build the values and join a stamp's two halves into one number,
 * so expectations can be written as plain tick counts. Fixed dates test both directions against
 * known stamps, and a walk over 1,600 years then checks each day against the one before it. The
 * rest covers refused input, the upper limit, comparison and the current time.
 */
#include "win32/SysTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

// 86,400 seconds of 10,000,000 ticks each.
constexpr std::uint64_t kTicksPerDay = 864'000'000'000;

// The first member is the low half, and the cast keeps just the lower 32 bits. Ticks() is the
// inverse.
FILETIME Stamp(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t Ticks(const FILETIME& time) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// SYSTEMTIME holds the day of the week between month and day, hence the 0 in third place. It is
// left unset because the conversion to a stamp does not use it.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                WORD milliseconds = 0) {
    return {year, month, 0, day, hour, minute, second, milliseconds};
}

struct Conversion {
    SYSTEMTIME time;
    // Kept apart from `time`, whose own field stays 0: this is what the conversion back must fill
    // in, with Sunday as 0.
    WORD dayOfWeek;
    std::uint64_t ticks;
};

// Expected stamps were worked out independently of this code, from the proleptic Gregorian calendar.
const Conversion kConversions[] = {
    {Time(1601, 1, 1), 1, 0},
    {Time(1601, 12, 31, 23, 59, 59, 999), 1, 315'359'999'990'000},
    {Time(1900, 2, 28, 12), 3, 94'405'392'000'000'000},
    {Time(1900, 3, 1), 4, 94'405'824'000'000'000},
    {Time(1970, 1, 1), 4, 116'444'736'000'000'000},
    {Time(2000, 2, 29, 23, 59, 59, 999), 2, 125'963'423'999'990'000},
    {Time(2000, 12, 31), 0, 126'226'944'000'000'000},
    {Time(2023, 3, 15, 23, 30), 3, 133'233'966'000'000'000},
    {Time(2024, 2, 29, 12, 34, 56, 789), 4, 133'536'836'967'890'000},
    {Time(9999, 12, 31, 23, 59, 59, 999), 5, 2'650'467'743'999'990'000},
};

TEST(SystemTime, ConvertsCalendarTimesToStampsAndBack) {
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(testing::Message() << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay);
        FILETIME stamp{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &stamp));
        // The last millisecond of 1601 is 365 days less 10,000 ticks: 315,360,000,000,000 -
        // 10,000. Noon on 28 February 1900 and the following midnight lie 432,000,000,000 ticks
        // apart, half a day, so 1900 has no 29 February.
        EXPECT_EQ(Ticks(stamp), c.ticks);

        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&stamp, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
}

TEST(SystemTime, IgnoresTheDayOfWeekOnInput) {
    SYSTEMTIME time = Time(2024, 2, 29);
    // That day was a Thursday, 4, so 6 contradicts the date. It must neither cause a refusal nor
    // shift the stamp.
    time.wDayOfWeek = 6;
    FILETIME stamp{};
    ASSERT_TRUE(SystemTimeToFileTime(&time, &stamp));
    EXPECT_EQ(Ticks(stamp), 133'536'384'000'000'000u);
}

TEST(SystemTime, RejectsFieldsOutOfRange) {
    // Each entry has one field just outside its range, or a day its month lacks. 1900 is no leap
    // year, as a century year must be divisible by 400.
    const SYSTEMTIME invalid[] = {
        Time(1600, 12, 31),         Time(30828, 1, 1),
        Time(2024, 0, 1),           Time(2024, 13, 1),
        Time(2024, 1, 0),           Time(2024, 1, 32),
        Time(2024, 4, 31),          Time(1900, 2, 29),
        Time(2023, 2, 29),          Time(2024, 2, 30),
        Time(2024, 1, 1, 24),       Time(2024, 1, 1, 0, 60),
        Time(2024, 1, 1, 0, 0, 60), Time(2024, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& time : invalid) {
        // A marker value: a refused conversion must leave the caller's stamp as it was.
        FILETIME stamp{7, 7};
        EXPECT_FALSE(SystemTimeToFileTime(&time, &stamp))
            << time.wYear << "-" << time.wMonth << "-" << time.wDay << " " << time.wHour << ":"
            << time.wMinute << ":" << time.wSecond << "." << time.wMilliseconds;
        EXPECT_EQ(Ticks(stamp), Ticks(FILETIME{7, 7}));
    }
}

TEST(SystemTime, LastYearConvertsBothWaysAndLaterStampsAreRejected) {
    const SYSTEMTIME last = Time(30827, 12, 31, 23, 59, 59, 999);
    FILETIME stamp{};
    ASSERT_TRUE(SystemTimeToFileTime(&last, &stamp));
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&stamp, &back));
    EXPECT_EQ(back.wYear, 30827);

    // The first stamp with the top bit set, which would be negative as a signed 64-bit number.
    const FILETIME tooLate = Stamp(std::uint64_t{1} << 63);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &back));
}

TEST(SystemTime, EveryDayOfFourCenturiesFollowsTheDayBefore) {
    SYSTEMTIME previous{};
    const FILETIME first = Stamp(0);
    ASSERT_TRUE(FileTimeToSystemTime(&first, &previous));
    // The Gregorian calendar repeats every 146,097 days, which is 400 years, so this runs through
    // four whole cycles.
    for (std::uint64_t day = 1; day <= 4 * 146'097; ++day) {
        // The last tick of the day, where any rounding up would show as the next date.
        const FILETIME stamp = Stamp(day * kTicksPerDay + kTicksPerDay - 1);
        SYSTEMTIME time{};
        ASSERT_TRUE(FileTimeToSystemTime(&stamp, &time));
        const bool sameMonth =
            time.wYear == previous.wYear && time.wMonth == previous.wMonth && time.wDay == previous.wDay + 1;
        const bool nextMonth =
            time.wYear == previous.wYear && time.wMonth == previous.wMonth + 1 && time.wDay == 1;
        const bool nextYear = time.wYear == previous.wYear + 1 && time.wMonth == 1 && time.wDay == 1 &&
                              previous.wMonth == 12 && previous.wDay == 31;
        ASSERT_TRUE(sameMonth || nextMonth || nextYear) << "day " << day;
        ASSERT_EQ(time.wDayOfWeek, (previous.wDayOfWeek + 1) % 7) << "day " << day;

        FILETIME back{};
        // The time read back is 23:59:59.999, so its stamp lies one millisecond, 10,000 ticks,
        // before the next midnight.
        ASSERT_TRUE(SystemTimeToFileTime(&time, &back));
        // The calendar time keeps whole milliseconds only.
        ASSERT_EQ(Ticks(back), (day + 1) * kTicksPerDay - 10'000) << "day " << day;
        previous = time;
    }
    // 1601 plus 1,600 years: the last round lands on 1 January.
    EXPECT_EQ(previous.wYear, 3201);
}

TEST(SystemTime, CompareOrdersStampsAsUnsignedNumbers) {
    // The low halves of a and b differ across the sign bit, so a signed comparison would reverse
    // them. c has the smallest low half but a larger high one, which must decide.
    const FILETIME a = {0x7FFFFFFF, 5};
    const FILETIME b = {0x80000000, 5};
    const FILETIME c = {0, 6};
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&b, &c), -1);
    EXPECT_EQ(CompareFileTime(&c, &c), 0);
}

// Bracketed by the same clock: std::time reads a coarser one, which can still show the second
// before when the real-time clock has just passed it.
std::time_t RealTimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(SystemTime, CurrentTimeIsTheClocksUtcTime) {
    const std::time_t before = RealTimeSeconds();
    SYSTEMTIME now{};
    GetSystemTime(&now);
    const std::time_t after = RealTimeSeconds();

    FILETIME stamp{};
    ASSERT_TRUE(SystemTimeToFileTime(&now, &stamp));
    // Subtracts the stamp of 1 January 1970, as in the table above. The division drops the
    // fraction of a second, as tv_sec does, so the result can be held against both readings.
    const auto seconds = static_cast<std::time_t>((Ticks(stamp) - 116'444'736'000'000'000) / 10'000'000);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

}  // namespace
