#include "usage/UsagePeriod.h"

#include <algorithm>
#include <ctime>

namespace {

struct Date {
    int year;
    int month;  // 1..12
    int day;
};

Date LocalDate(UnixTime time) {
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Local midnight of a date; days and months past their ends carry over (day 0 is the month's
// eve). Where a DST change skips midnight, the day's first moment.
UnixTime Midnight(int year, int month, int day) {
    // Noon exists on every day: it settles which day is meant before midnight is asked for.
    std::tm noon{};
    noon.tm_year = year - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    std::mktime(&noon);
    std::tm local{};
    local.tm_year = noon.tm_year;
    local.tm_mon = noon.tm_mon;
    local.tm_mday = noon.tm_mday;
    local.tm_isdst = -1;
    auto time = static_cast<UnixTime>(std::mktime(&local));
    // A midnight that did not exist reads as the evening before; the day begins with the change,
    // on the hour after it.
    for (int hour = 0; hour < 3 && LocalDate(time).day != noon.tm_mday; ++hour) {
        time = (time / 3600 + 1) * 3600;
    }
    return time;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The billing day of a month: past the month's end, its last day.
UnixTime BillingStart(int year, int month, int billingDay) {
    // Normalise the month first (month 0 is December of the year before, 13 January after).
    const int index = year * 12 + (month - 1);
    const int y = index / 12;
    const int m = index % 12 + 1;
    return Midnight(y, m, std::min(billingDay, DaysInMonth(y, m)));
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DayNumber(const Date& date) {
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

UsagePeriod MonthPeriod(int billingDay, UnixTime now) {
    const Date today = LocalDate(now);
    UnixTime start = BillingStart(today.year, today.month, billingDay);
    int month = today.month;
    if (now < start) {
        --month;
        start = BillingStart(today.year, month, billingDay);
    }
    return {start, BillingStart(today.year, month + 1, billingDay)};
}

UsagePeriod CyclePeriod(const UsageSettings& settings, UnixTime now) {
    const Date first = LocalDate(settings.periodStart);
    const long long days = DayNumber(LocalDate(now)) - DayNumber(first);
    const int length = std::max(settings.periodDays, 1);
    // Floor division, so that a day before the first cycle falls into the cycle before it.
    long long cycle = days / length;
    if (days < 0 && days % length != 0) {
        --cycle;
    }
    const auto offset = static_cast<int>(cycle * length);
    return {Midnight(first.year, first.month, first.day + offset),
            Midnight(first.year, first.month, first.day + offset + length)};
}

}  // namespace

UnixTime LocalMidnight(UnixTime time) {
    const Date date = LocalDate(time);
    return Midnight(date.year, date.month, date.day);
}

UsagePeriod PeriodAt(const UsageSettings& settings, UnixTime now) {
    switch (settings.period) {
        case UsagePeriodKind::BillingDay:
            return MonthPeriod(settings.billingDay, now);
        case UsagePeriodKind::EveryNDays:
            return CyclePeriod(settings, now);
        case UsagePeriodKind::Prepaid:
            break;
    }
    return {settings.periodStart, kNoEnd};
}

UsagePeriod PeriodBefore(const UsageSettings& settings, const UsagePeriod& period) {
    if (settings.period == UsagePeriodKind::Prepaid) {
        return {period.start, period.start};
    }
    return {PeriodAt(settings, period.start - 1).start, period.start};
}

std::vector<UnixTime> DayStarts(const UsagePeriod& period, UnixTime until) {
    std::vector<UnixTime> days;
    const Date first = LocalDate(period.start);
    const UnixTime end = std::min(period.end, until);
    days.push_back(period.start);
    for (int day = 1;; ++day) {
        const UnixTime next = Midnight(first.year, first.month, first.day + day);
        days.push_back(std::min(next, end));
        if (next >= end) {
            break;
        }
    }
    return days;
}
