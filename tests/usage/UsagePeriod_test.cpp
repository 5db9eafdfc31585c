#include "usage/UsagePeriod.h"

#include <gtest/gtest.h>

#include "support/UsageTestSupport.h"

namespace {

using usage_test::TimeZone;
using usage_test::Utc;

UsageSettings Monthly(int billingDay) {
    UsageSettings settings;
    settings.billingDay = billingDay;
    return settings;
}

// Europe/Berlin: UTC+1 in winter, UTC+2 from 29 March 2026 02:00 to 25 October 2026 03:00; the
// expected bounds are the local midnights written in UTC.
TEST(UsagePeriod, MonthsFromABillingDayInLocalTimeAcrossShortMonthsAndDst) {
    const TimeZone zone("Europe/Berlin");
    struct Case {
        int day;
        const char* now;  // UTC
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {1, "2026-02-10 12:00", "2026-01-31 23:00", "2026-02-28 23:00"},
        {1, "2026-01-31 23:00", "2026-01-31 23:00", "2026-02-28 23:00"},  // the first second of the period
        {1, "2026-01-31 22:59", "2025-12-31 23:00", "2026-01-31 23:00"},  // the last second before it
        {15, "2026-02-10 12:00", "2026-01-14 23:00", "2026-02-14 23:00"},
        {15, "2026-02-14 23:00", "2026-02-14 23:00", "2026-03-14 23:00"},
        {31, "2026-02-10 12:00", "2026-01-30 23:00", "2026-02-27 23:00"},  // February ends on the 28th
        {31, "2026-02-27 23:00", "2026-02-27 23:00", "2026-03-30 22:00"},  // ... and March starts DST
        {31, "2026-04-29 12:00", "2026-03-30 22:00", "2026-04-29 22:00"},  // April has 30 days
        {31, "2026-04-29 22:00", "2026-04-29 22:00", "2026-05-30 22:00"},
        {15, "2026-06-20 12:00", "2026-06-14 22:00", "2026-07-14 22:00"},  // June, a 30-day month
        {1, "2026-03-29 01:30", "2026-02-28 23:00", "2026-03-31 22:00"},   // the hour DST begins
        {1, "2026-10-25 01:30", "2026-09-30 22:00", "2026-10-31 23:00"},   // the hour that comes twice
        {29, "2028-02-29 12:00", "2028-02-28 23:00", "2028-03-28 22:00"},  // a leap year's 29th
    };
    for (const Case& c : cases) {
        const UsagePeriod period = PeriodAt(Monthly(c.day), Utc(c.now));
        EXPECT_EQ(period.start, Utc(c.start)) << c.day << " " << c.now;
        EXPECT_EQ(period.end, Utc(c.end)) << c.day << " " << c.now;
        EXPECT_EQ(PeriodBefore(Monthly(c.day), period).end, period.start);
    }
}

TEST(UsagePeriod, CyclesOfDaysAndPrepaidAllowances) {
    const TimeZone zone("Europe/Berlin");
    UsageSettings cycle;
    cycle.period = UsagePeriodKind::EveryNDays;
    cycle.periodDays = 30;
    cycle.periodStart = Utc("2026-03-10 15:00");  // a time of day: the cycle starts at its midnight
    EXPECT_EQ(PeriodAt(cycle, Utc("2026-03-20 12:00")),
              (UsagePeriod{Utc("2026-03-09 23:00"), Utc("2026-04-08 22:00")}));
    EXPECT_EQ(PeriodAt(cycle, Utc("2026-04-08 22:00")),
              (UsagePeriod{Utc("2026-04-08 22:00"), Utc("2026-05-08 22:00")}));
    EXPECT_EQ(PeriodAt(cycle, Utc("2026-03-01 12:00")),
              (UsagePeriod{Utc("2026-02-07 23:00"), Utc("2026-03-09 23:00")}));

    UsageSettings prepaid;
    prepaid.period = UsagePeriodKind::Prepaid;
    prepaid.periodStart = Utc("2026-03-10 15:07");
    const UsagePeriod allowance = PeriodAt(prepaid, Utc("2026-07-01 00:00"));
    EXPECT_EQ(allowance, (UsagePeriod{Utc("2026-03-10 15:07"), kNoEnd}));
    EXPECT_EQ(PeriodBefore(prepaid, allowance).start, PeriodBefore(prepaid, allowance).end);
}

TEST(UsagePeriod, DaysAreLocalAndADayWithoutAMidnightStartsAtTheChange) {
    {
        const TimeZone zone("Europe/Berlin");
        const UsagePeriod march = PeriodAt(Monthly(1), Utc("2026-03-15 12:00"));
        const std::vector<UnixTime> days = DayStarts(march, march.end);
        ASSERT_EQ(days.size(), 32U);
        EXPECT_EQ(days[28], Utc("2026-03-28 23:00"));
        EXPECT_EQ(days[29] - days[28], 23 * 3600) << "the day DST begins has 23 hours";
        EXPECT_EQ(days.back(), march.end);
    }
    {
        // Chile moves its clocks at midnight: 6 September 2026 begins at 01:00 local (04:00 UTC).
        const TimeZone zone("America/Santiago");
        const UsagePeriod september = PeriodAt(Monthly(6), Utc("2026-09-10 12:00"));
        EXPECT_EQ(september.start, Utc("2026-09-06 04:00"));
        EXPECT_EQ(LocalMidnight(Utc("2026-09-06 12:00")), Utc("2026-09-06 04:00"));
        EXPECT_EQ(september.end, Utc("2026-10-06 03:00"));
    }
}

}  // namespace
