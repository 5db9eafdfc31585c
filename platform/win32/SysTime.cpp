#include "win32/SysTime.h"

#include <time.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint64_t kTicksPerMillisecond = 10'000;
constexpr std::uint64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr std::uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01 counted from 1601-01-01, for the clock's seconds since the Unix epoch.
constexpr std::uint64_t kUnixEpochTicks = 134'774 * kTicksPerDay;

constexpr unsigned kFirstYear = 1601;
// The last whole year whose stamps stay below 2^63, so every stamp also fits a signed 64-bit count.
constexpr unsigned kLastYear = 30827;
constexpr std::uint64_t kStampLimit = std::uint64_t{1} << 63;

constexpr unsigned kDaysPer400Years = 146'097;
constexpr unsigned kDaysPer100Years = 36'524;
constexpr unsigned kDaysPer4Years = 1'461;
constexpr unsigned kDaysPerYear = 365;

// Days of the common year before each month.
constexpr unsigned kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool IsLeapYear(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysBeforeMonth(unsigned year, unsigned month) {
    return kDaysBeforeMonth[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

unsigned DaysInMonth(unsigned year, unsigned month) {
    return DaysBeforeMonth(year, month + 1) - DaysBeforeMonth(year, month);
}

// Days from 1601-01-01 to the date, which must be valid.
std::uint64_t DaysFromCivil(unsigned year, unsigned month, unsigned day) {
    // 1601 is the first year of a 400-year cycle, so the leap years before it in the count are
    // simply every fourth, less every hundredth, plus every four-hundredth.
    const std::uint64_t years = year - kFirstYear;
    return years * kDaysPerYear + years / 4 - years / 100 + years / 400 + DaysBeforeMonth(year, month) + day -
           1;
}

void CivilFromDays(std::uint64_t days, SYSTEMTIME& time) {
    // Within a cycle from 1601 each century, four-year group and year ends with its only possible leap
    // day, so only the last of each group is a day longer; the clamps keep that day in its group.
    const auto cycles = static_cast<unsigned>(days / kDaysPer400Years);
    auto rest = static_cast<unsigned>(days % kDaysPer400Years);
    const unsigned centuries = std::min(rest / kDaysPer100Years, 3u);
    rest -= centuries * kDaysPer100Years;
    const unsigned groups = rest / kDaysPer4Years;
    rest -= groups * kDaysPer4Years;
    const unsigned years = std::min(rest / kDaysPerYear, 3u);
    rest -= years * kDaysPerYear;

    const unsigned year = kFirstYear + cycles * 400 + centuries * 100 + groups * 4 + years;
    unsigned month = 1;
    while (month < 12 && DaysBeforeMonth(year, month + 1) <= rest) {
        ++month;
    }
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(rest - DaysBeforeMonth(year, month) + 1);
    // 1601-01-01 was a Monday; Sunday is 0.
    time.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
}

std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

bool IsValid(const SYSTEMTIME& time) {
    return time.wYear >= kFirstYear && time.wYear <= kLastYear && time.wMonth >= 1 && time.wMonth <= 12 &&
           time.wDay >= 1 && time.wDay <= DaysInMonth(time.wYear, time.wMonth) && time.wHour < 24 &&
           time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

}  // namespace

void GetSystemTime(SYSTEMTIME* time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t ticks =
        static_cast<std::int64_t>(kUnixEpochTicks) +
        static_cast<std::int64_t>(now.tv_sec) * static_cast<std::int64_t>(kTicksPerSecond) +
        now.tv_nsec / 100;
    const auto clamped = static_cast<std::uint64_t>(std::max<std::int64_t>(ticks, 0));
    const FILETIME stamp{static_cast<DWORD>(clamped), static_cast<DWORD>(clamped >> 32)};
    FileTimeToSystemTime(&stamp, time);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
    if (systemTime == nullptr || fileTime == nullptr || !IsValid(*systemTime)) {
        return FALSE;
    }
    const SYSTEMTIME& t = *systemTime;
    const std::uint64_t ticks = DaysFromCivil(t.wYear, t.wMonth, t.wDay) * kTicksPerDay +
                                ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * kTicksPerSecond +
                                t.wMilliseconds * kTicksPerMillisecond;
    fileTime->dwLowDateTime = static_cast<DWORD>(ticks);
    fileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    if (fileTime == nullptr || systemTime == nullptr || Ticks(*fileTime) >= kStampLimit) {
        return FALSE;
    }
    const std::uint64_t ticks = Ticks(*fileTime);
    CivilFromDays(ticks / kTicksPerDay, *systemTime);
    const std::uint64_t ofDay = ticks % kTicksPerDay;
    systemTime->wHour = static_cast<WORD>(ofDay / (3600 * kTicksPerSecond));
    systemTime->wMinute = static_cast<WORD>(ofDay / (60 * kTicksPerSecond) % 60);
    systemTime->wSecond = static_cast<WORD>(ofDay / kTicksPerSecond % 60);
    systemTime->wMilliseconds = static_cast<WORD>(ofDay / kTicksPerMillisecond % 1000);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
    const std::uint64_t a = Ticks(*first);
    const std::uint64_t b = Ticks(*second);
    return a < b ? -1 : (a > b ? 1 : 0);
}
