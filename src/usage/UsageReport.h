// The texts of the usage window: the period, the data and time used against their limits with
// what is left, the projection to the period's end, and a row per earlier period.
#pragma once

#include <string>
#include <vector>

#include "usage/UsageTotals.h"

struct UsageReport {
    std::wstring period;
    std::wstring data;
    std::wstring dataLimit;
    std::wstring time;
    std::wstring projection;
    struct Row {
        std::wstring period;
        std::wstring received;
        std::wstring sent;
        std::wstring total;
    };
    std::vector<Row> previous;
};

// "1 Dec 2026", in local time.
std::wstring LocalDateText(UnixTime time);
// The period's first and last days: "15 Nov 2026 to 14 Dec 2026", or "since 3 Mar 2026 15:07" for
// a prepaid allowance.
std::wstring PeriodText(const UsagePeriod& period);

UsageReport MakeUsageReport(const PeriodUsage& usage, const std::vector<PeriodTotal>& previous,
                            const UsageSettings& settings, UnixTime now);
