/*
 * Checks how connection records and a live connection add up to period and day totals, and what is
 * derived from those totals. ComputePeriodUsage picks the period that contains the given time and
 * sums what started in it; ProjectedTotal and CUsageAlerts then work from its result.
 * PreviousPeriods sums the earlier periods from the same records. The time zone is set first in
 * each test, because periods and days begin at local midnight.
 */
#include "usage/UsageTotals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/UsageTestSupport.h"
#include "usage/UsageLimits.h"

namespace {

using usage_test::Record;
using usage_test::TimeZone;
using usage_test::Utc;

UsageSettings MonthlyFrom(int billingDay, unsigned limitMb = 0, unsigned hours = 0) {
    UsageSettings settings;
    settings.billingDay = billingDay;
    settings.dataLimitMb = limitMb;
    settings.timeLimitHours = hours;
    return settings;
}

TEST(UsageTotals, AConnectionCountsInThePeriodAndOnTheDayItStartedIn) {
    const TimeZone zone("Europe/Berlin");
    // Local times: 14 Feb 23:30 to 15 Feb 00:30, across midnight and the billing day 15.
    const std::vector<HistoryRecord> records{
        Record(Utc("2026-02-14 22:30"), Utc("2026-02-14 23:30"), 3'000'000, 1'000'000),
        Record(Utc("2026-02-13 10:00"), Utc("2026-02-13 10:10"), 500, 500),
        Record(Utc("2026-02-15 08:00"), Utc("2026-02-15 09:00"), 7'000'000, 0),   // the next period
        Record(Utc("2026-01-14 22:59"), Utc("2026-01-14 23:10"), 99'000'000, 0),  // the one before
    };
    // The first record is counted whole, 3600 seconds and all bytes, though it ends half an hour
    // into the next period. The last one started at 23:59 local on 14 January, one minute too
    // early, and is left out although it ends inside the period.
    const PeriodUsage before = ComputePeriodUsage(records, {}, MonthlyFrom(15), Utc("2026-02-14 22:50"));
    EXPECT_EQ(before.amount.received, 3'000'500);
    EXPECT_EQ(before.amount.sent, 1'000'500);
    EXPECT_EQ(before.amount.seconds, 3600 + 600);
    ASSERT_EQ(before.dayTotals.size(), 31U);  // 15 January to 14 February
    // Index 0 is 15 January, so 29 is 13 February and 30 is 14 February; a day's total is received
    // plus sent.
    EXPECT_EQ(before.dayTotals[29], 1000);
    EXPECT_EQ(before.dayTotals[30], 4'000'000);

    // A connection still open joins the totals like a record: 7'000'000 from 15 February plus
    // 2'500'000 live makes 9'500'000, and the live share falls on 16 February, the day it started.
    const LiveConnection live{true, Utc("2026-02-16 12:00"), 2'000'000, 500'000, 1800};
    const PeriodUsage after = ComputePeriodUsage(records, live, MonthlyFrom(15), Utc("2026-02-16 12:30"));
    EXPECT_EQ(after.amount.Total(), 9'500'000);
    EXPECT_EQ(after.amount.seconds, 3600 + 1800);
    EXPECT_EQ(after.dayTotals[0], 7'000'000);
    EXPECT_EQ(after.dayTotals[1], 2'500'000);

    const std::vector<PeriodTotal> previous =
        PreviousPeriods(records, MonthlyFrom(15), Utc("2026-02-16 12:30"), 3);
    ASSERT_EQ(previous.size(), 3U);
    // Newest first: index 0 is the period just before the current one, and each further index goes
    // back one month. The 99'000'000 bytes left out above turn up at index 1.
    EXPECT_EQ(previous[0].period, (UsagePeriod{Utc("2026-01-14 23:00"), Utc("2026-02-14 23:00")}));
    EXPECT_EQ(previous[2].period, (UsagePeriod{Utc("2025-11-14 23:00"), Utc("2025-12-14 23:00")}));
    EXPECT_EQ(previous[0].amount.received, 3'000'500);
    EXPECT_EQ(previous[1].amount.received, 99'000'000);
    // A period without records still gets its entry, with zero totals.
    EXPECT_EQ(previous[2].amount.received, 0);
}

TEST(UsageTotals, TheOperatorsFigureCorrectsItsOwnPeriodOnly) {
    const TimeZone zone("Europe/Berlin");
    UsageSettings settings = MonthlyFrom(1);
    settings.correctionMb = 120;
    // The correction is tied to a period by that period's start, here 1 February at local
    // midnight.
    settings.correctionPeriodStart = Utc("2026-01-31 23:00");
    const std::vector<HistoryRecord> records{
        Record(Utc("2026-02-02 10:00"), Utc("2026-02-02 11:00"), 10'000'000, 0)};
    // 120 MB of correction plus the 10'000'000 recorded bytes give 130'000'000. In March neither
    // counts: the record and the correction both belong to February.
    EXPECT_EQ(ComputePeriodUsage(records, {}, settings, Utc("2026-02-10 00:00")).amount.Total(), 130'000'000);
    EXPECT_EQ(ComputePeriodUsage(records, {}, settings, Utc("2026-03-10 00:00")).amount.Total(), 0);
}

TEST(UsageTotals, TheProjectionFollowsThePaceOfTheDaysSoFar) {
    const TimeZone zone("UTC");
    const std::vector<HistoryRecord> records{
        Record(Utc("2026-04-01 10:00"), Utc("2026-04-01 11:00"), 100'000'000, 0)};
    // Ten days of thirty gone: a third of the month's pace.
    EXPECT_EQ(ProjectedTotal(ComputePeriodUsage(records, {}, MonthlyFrom(1), Utc("2026-04-11 00:00")),
                             Utc("2026-04-11 00:00")),
              300'000'000);
    // An hour into the period counts as a whole day.
    EXPECT_EQ(ProjectedTotal(ComputePeriodUsage(records, {}, MonthlyFrom(1), Utc("2026-04-01 11:00")),
                             Utc("2026-04-01 11:00")),
              3'000'000'000);
}

// The one CUsageAlerts object remembers what it has told, so the checks below depend on their
// order.
TEST(UsageAlerts, NinetyAndOneHundredPercentOnceEachPerPeriod) {
    const TimeZone zone("UTC");
    const UsageSettings settings = MonthlyFrom(1, 100, 10);
    CUsageAlerts alerts;
    const auto check = [&](long long bytes, long long seconds, const char* now) {
        // The connection starts at the checked time itself, which puts its whole amount in the
        // period being checked.
        const LiveConnection live{true, Utc(now), bytes, 0, seconds};
        std::vector<std::pair<LimitKind, int>> told;
        for (const LimitNotice& notice :
             alerts.Check(ComputePeriodUsage({}, live, settings, Utc(now)), settings)) {
            told.emplace_back(notice.kind, notice.percent);
        }
        return told;
    };
    using Told = std::vector<std::pair<LimitKind, int>>;
    // The data limit of 100 MB is 100'000'000 bytes, so 90 % is reached at exactly 90'000'000 and
    // one byte less stays silent. For the 10 hours it is reached at 9.
    EXPECT_EQ(check(89'999'999, 0, "2026-04-02 10:00"), Told{});
    EXPECT_EQ(check(90'000'000, 0, "2026-04-02 10:00"), (Told{{LimitKind::Data, 90}}));
    EXPECT_EQ(check(95'000'000, 0, "2026-04-02 10:00"), Told{});
    EXPECT_EQ(check(100'000'000, 9 * 3600, "2026-04-02 10:00"),
              (Told{{LimitKind::Data, 100}, {LimitKind::Time, 90}}));
    EXPECT_EQ(check(150'000'000, 9 * 3600, "2026-04-02 10:00"), Told{});
    // A new period tells them again; crossing both at once tells only the limit.
    EXPECT_EQ(check(120'000'000, 11 * 3600, "2026-05-02 10:00"),
              (Told{{LimitKind::Data, 100}, {LimitKind::Time, 100}}));
}

}  // namespace
