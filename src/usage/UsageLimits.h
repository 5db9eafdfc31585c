// The limits against a period's usage: how much is used and left, the projection to the period's
// end, and the notices at 90 % and 100 % of each limit, told once each per period.
#pragma once

#include <string>
#include <vector>

#include "usage/UsageTotals.h"

inline constexpr long long kBytesPerMegabyte = 1'000'000;

enum class LimitKind { Data, Time };

struct LimitNotice {
    LimitKind kind;
    int percent;  // 90 or 100
};

// Bytes of the data limit, 0 for none; seconds of the time limit, 0 for none.
long long DataLimitBytes(const UsageSettings& settings);
long long TimeLimitSeconds(const UsageSettings& settings);

// The total (down and up) that the period will reach at its end at the pace of its days so far;
// -1 for a period without an end.
long long ProjectedTotal(const PeriodUsage& usage, UnixTime now);

class CUsageAlerts {
public:
    // The notices that the usage has newly reached in its period.
    std::vector<LimitNotice> Check(const PeriodUsage& usage, const UsageSettings& settings);

private:
    UnixTime m_periodStart = -1;
    // Told so far in this period: [kind][0 for 90 %, 1 for 100 %].
    bool m_told[2][2] = {};
};

// The notice's title and text, as the user reads them.
std::wstring NoticeTitle(const LimitNotice& notice);
std::wstring NoticeText(const LimitNotice& notice, const PeriodUsage& usage, const UsageSettings& settings);
