// A period's usage from History's records and the live connection: totals down and up, time
// connected, a total per day, and the totals of the periods before. A connection counts in the
// period and on the day where it started, as operators bill a session.
#pragma once

#include <span>
#include <vector>

#include "history/History.h"
#include "usage/UsagePeriod.h"

struct UsageAmount {
    long long received = 0;
    long long sent = 0;
    long long seconds = 0;

    long long Total() const { return received + sent; }
};

// The connection under way: its start and its totals so far.
struct LiveConnection {
    bool up = false;
    UnixTime start = 0;
    long long received = 0;
    long long sent = 0;
    long long seconds = 0;
};

struct PeriodUsage {
    UsagePeriod period;
    UsageAmount amount;
    // The operator's figure typed in for this period, in bytes, already in amount.
    long long correction = 0;
    // One entry per day from the period's first day to today (or the period's end).
    std::vector<UnixTime> dayStarts;
    std::vector<long long> dayTotals;
};

UnixTime ToUnixTime(const FILETIME& stamp);

// The usage of the period that holds `now`.
PeriodUsage ComputePeriodUsage(std::span<const HistoryRecord> records, const LiveConnection& live,
                               const UsageSettings& settings, UnixTime now);
// Adds the live connection to a period's usage (nothing when it is not up).
void AddLiveConnection(PeriodUsage& usage, const LiveConnection& live);
struct PeriodTotal {
    UsagePeriod period;
    UsageAmount amount;
};

// The totals of the `count` periods before the one that holds `now`, the latest first; a prepaid
// allowance has none.
std::vector<PeriodTotal> PreviousPeriods(std::span<const HistoryRecord> records,
                                         const UsageSettings& settings, UnixTime now, int count);
