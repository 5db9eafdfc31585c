// The usage of the current period, measured again on each report of a live connection: History's
// part is summed once and kept until History grows, the settings change or the period ends, so a
// report costs only the live connection's share.
#pragma once

#include <cstddef>
#include <span>

#include "usage/UsageTotals.h"

class CUsageMeter {
public:
    const PeriodUsage& Measure(std::span<const HistoryRecord> records, const LiveConnection& live,
                               const UsageSettings& settings, UnixTime now);

private:
    PeriodUsage m_history;
    PeriodUsage m_result;
    std::size_t m_records = 0;
    UsageSettings m_settings;
    bool m_valid = false;
};
