/*
 * Sorts connections into billing periods and days by their start and sums their bytes and seconds.
 * ComputePeriodUsage fixes the period and its day bounds first, then passes the records and the
 * live connection through Add, which relies on both. PreviousPeriods builds its own list of period
 * starts and adds records straight to its totals. Both paths find the slot with SpanOf, which
 * needs ascending bounds.
 */
#include "usage/UsageTotals.h"

#include <algorithm>

namespace {

// FILETIME counts 100 ns since 1601; 1970 is 11644473600 s later.
constexpr unsigned long long kUnixEpochAsFileTime = 116'444'736'000'000'000ULL;
constexpr long long kBytesPerMb = 1'000'000;

UnixTime StartOf(const HistoryRecord& record) {
    return ToUnixTime(record.startTime);
}

long long SecondsOf(const HistoryRecord& record) {
    // A record that ends before it starts counts as zero seconds instead of lowering the total.
    return std::max<long long>(0, ToUnixTime(record.endTime) - StartOf(record));
}

// The index of the span [bounds[i], bounds[i + 1]) that holds `time`, or -1.
long long SpanOf(const std::vector<UnixTime>& bounds, UnixTime time) {
    if (bounds.size() < 2 || time < bounds.front() || time >= bounds.back()) {
        return -1;
    }
    // upper_bound finds the first bound after `time`, so a time equal to a bound falls in the span
    // it opens: with bounds 0, 10, 20, time 10 gives 1.
    return std::upper_bound(bounds.begin(), bounds.end(), time) - bounds.begin() - 1;
}

}  // namespace

UnixTime ToUnixTime(const FILETIME& stamp) {
    const unsigned long long ticks =
        (static_cast<unsigned long long>(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime;
    // Both sides become signed seconds before the subtraction, so a stamp before 1970 comes out
    // negative instead of wrapping.
    return (static_cast<long long>(ticks / 10'000'000ULL)) -
           static_cast<long long>(kUnixEpochAsFileTime / 10'000'000ULL);
}

namespace {

void Add(PeriodUsage& usage, UnixTime start, long long received, long long sent, long long seconds) {
    if (!usage.period.Holds(start)) {
        return;
    }
    usage.amount.received += received;
    usage.amount.sent += sent;
    usage.amount.seconds += seconds;
    const long long day = SpanOf(usage.dayStarts, start);
    if (day >= 0) {
        usage.dayTotals[static_cast<std::size_t>(day)] += received + sent;
    }
}

}  // namespace

PeriodUsage ComputePeriodUsage(std::span<const HistoryRecord> records, const LiveConnection& live,
                               const UsageSettings& settings, UnixTime now) {
    PeriodUsage usage;
    usage.period = PeriodAt(settings, now);
    // A period with an end gets a bar for each of its days; a prepaid allowance up to today.
    const UnixTime tomorrow = LocalMidnight(LocalMidnight(now) + 36 * 3600);
    usage.dayStarts = DayStarts(usage.period, usage.period.end == kNoEnd ? tomorrow : usage.period.end);
    // A list of n bounds encloses n - 1 days, so dayStarts must hold at least one bound here or
    // the unsigned size wraps.
    usage.dayTotals.assign(usage.dayStarts.size() - 1, 0);
    for (const HistoryRecord& record : records) {
        Add(usage, StartOf(record), record.bytesReceived, record.bytesSent, SecondsOf(record));
    }
    // A correction counts only in the period it was entered for. It does not enter dayTotals, so
    // the days then no longer add up to the amount.
    if (settings.correctionMb != 0 && settings.correctionPeriodStart == usage.period.start) {
        usage.correction = settings.correctionMb * kBytesPerMb;
        // The operator counts both ways together; the figure goes to the received side.
        usage.amount.received += usage.correction;
    }
    AddLiveConnection(usage, live);
    return usage;
}

void AddLiveConnection(PeriodUsage& usage, const LiveConnection& live) {
    if (live.up) {
        Add(usage, live.start, live.received, live.sent, live.seconds);
    }
}

std::vector<PeriodTotal> PreviousPeriods(std::span<const HistoryRecord> records,
                                         const UsageSettings& settings, UnixTime now, int count) {
    if (settings.period == UsagePeriodKind::Prepaid || count <= 0) {
        return {};
    }
    // Period bounds from the oldest to the current period's start.
    std::vector<UnixTime> bounds{PeriodAt(settings, now).start};
    for (int i = 0; i < count; ++i) {
        bounds.push_back(PeriodBefore(settings, UsagePeriod{bounds.back(), bounds.back()}).start);
    }
    std::reverse(bounds.begin(), bounds.end());
    std::vector<PeriodTotal> totals(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Bounds now run oldest first but totals latest first: with a count of 3, totals[0] takes
        // span 2, from bounds[2] to bounds[3], where the current period starts.
        const auto span = static_cast<std::size_t>(count - 1 - i);
        totals[static_cast<std::size_t>(i)].period = {bounds[span], bounds[span + 1]};
    }
    for (const HistoryRecord& record : records) {
        const long long span = SpanOf(bounds, StartOf(record));
        // Records of the current period, and those older than the oldest bound, give -1 and are
        // left out.
        if (span >= 0) {
            UsageAmount& amount = totals[static_cast<std::size_t>(count - 1 - span)].amount;
            amount.received += record.bytesReceived;
            amount.sent += record.bytesSent;
            amount.seconds += SecondsOf(record);
        }
    }
    return totals;
}
