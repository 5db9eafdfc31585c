// Usage periods in local time, as operators count them: a month from a billing day (on a short
// month past its end, its last day), a cycle of N days from a first day, or a prepaid allowance
// from its reset on. Times are seconds since 1970 UTC; days and months follow the local time zone
// (TZ), so that a period begins at local midnight on either side of a DST change.
#pragma once

#include <limits>
#include <vector>

#include "settings/Settings.h"

using UnixTime = long long;

inline constexpr UnixTime kNoEnd = std::numeric_limits<UnixTime>::max();

struct UsagePeriod {
    UnixTime start = 0;
    UnixTime end = kNoEnd;  // kNoEnd for a prepaid allowance, which lasts until it is reset

    bool Holds(UnixTime time) const { return start <= time && time < end; }
    bool operator==(const UsagePeriod&) const = default;
};

// The period that holds `now`.
UsagePeriod PeriodAt(const UsageSettings& settings, UnixTime now);
// The period before `period` (for a prepaid allowance, none: an empty period at its start).
UsagePeriod PeriodBefore(const UsageSettings& settings, const UsagePeriod& period);
// The local midnights from the period's first day to `until` (the period's end, or for a prepaid
// allowance the day after `now`): day i runs from days[i] to days[i + 1].
std::vector<UnixTime> DayStarts(const UsagePeriod& period, UnixTime until);
// Local midnight of the day that holds `time`.
UnixTime LocalMidnight(UnixTime time);
