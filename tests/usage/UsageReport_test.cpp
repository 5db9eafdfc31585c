/*
 * Runs two finished connections through ComputePeriodUsage and PreviousPeriods and checks the
 * sentences MakeUsageReport forms from the totals, so a change in the sums shows here as well as a
 * change in the wording.
 */
#include "usage/UsageReport.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/UsageTestSupport.h"

namespace {

using usage_test::Record;
using usage_test::TimeZone;
using usage_test::Utc;

TEST(UsageReport, UsedLimitLeftProjectionAndEarlierPeriodsReadAsAPersonWouldSayThem) {
    const TimeZone zone("Europe/Berlin");
    UsageSettings settings;
    settings.billingDay = 15;
    settings.dataLimitMb = 1000;
    settings.timeLimitHours = 10;
    const std::vector<HistoryRecord> records{
        Record(Utc("2026-03-16 10:00"), Utc("2026-03-16 12:30"), 200'000'000, 50'000'000),
        Record(Utc("2026-02-20 10:00"), Utc("2026-02-20 11:00"), 1'500'000'000, 100'000'000),
    };
    const UnixTime now = Utc("2026-03-19 23:00");  // five days of 31 into the period
    const UsageReport report = MakeUsageReport(ComputePeriodUsage(records, {}, settings, now),
                                               PreviousPeriods(records, settings, now, 2), settings, now);
    // The period ends at the midnight that opens 15 April, and the text names the last day inside
    // it, the 14th.
    EXPECT_EQ(report.period, L"This period: 15 Mar 2026 to 14 Apr 2026");
    EXPECT_EQ(report.data, L"Data: 200.0 MB down, 50.0 MB up, 250.0 MB in all");
    EXPECT_EQ(report.dataLimit, L"Limit: 250.0 MB of 1.00 GB (25 %), 750.0 MB left");
    EXPECT_EQ(report.time, L"Time: 2 h 30 min of 10 h 00 min (25 %), 7 h 30 min left");
    // 250 MB in 5 days is 50 MB a day; 31 such days make 1550 MB, shown as 1.55 GB because units
    // step by 1000.
    EXPECT_EQ(report.projection, L"At this pace: 1.55 GB by 14 Apr 2026");
    ASSERT_EQ(report.previous.size(), 2U);
    EXPECT_EQ(report.previous[0].period, L"15 Feb 2026 to 14 Mar 2026");
    EXPECT_EQ(report.previous[0].total, L"1.60 GB");
    EXPECT_EQ(report.previous[1].total, L"0.0 MB");

    // 250 MB against 200 MB is 125 %, so the line gives the excess instead of what is left. Zero
    // hours means no time limit.
    settings.dataLimitMb = 200;
    settings.timeLimitHours = 0;
    const UsageReport over =
        MakeUsageReport(ComputePeriodUsage(records, {}, settings, now), {}, settings, now);
    EXPECT_EQ(over.dataLimit, L"Limit: 250.0 MB of 200.0 MB (125 %), 50.0 MB over");
    EXPECT_EQ(over.time, L"Time: 2 h 30 min, no time limit");
}

}  // namespace
