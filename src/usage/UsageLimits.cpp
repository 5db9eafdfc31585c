/*
 * Converts the limits to bytes and seconds, projects a period's total and decides which notices
 * are due. A limit of 0 means none, and Check skips it. CUsageAlerts remembers between calls what
 * it has told, so one object has to live through the whole period for a notice to come once.
 */
#include "usage/UsageLimits.h"

#include <cstdio>

#include "usage/UsageText.h"

long long DataLimitBytes(const UsageSettings& settings) {
    // The cast comes before the multiplication so that the product is formed in long long: 5000 MB
    // is 5,000,000,000 bytes, too many for 32 bits.
    return static_cast<long long>(settings.dataLimitMb) * kBytesPerMegabyte;
}

long long TimeLimitSeconds(const UsageSettings& settings) {
    return static_cast<long long>(settings.timeLimitHours) * 3600;
}

long long ProjectedTotal(const PeriodUsage& usage, UnixTime now) {
    if (usage.period.end == kNoEnd || now <= usage.period.start) {
        return -1;
    }
    const double elapsed = static_cast<double>(now - usage.period.start);
    const double length = static_cast<double>(usage.period.end - usage.period.start);
    // Less than a day says little about a pace: the first day counts as a whole one.
    const double days = elapsed < 86400.0 ? 86400.0 : elapsed;
    // Both lengths are in seconds, `days` included. With 3 GB used after 10 days of 30 the result
    // is 9 GB; 100 MB after six hours counts as a full day's use and gives 3 GB.
    return static_cast<long long>(static_cast<double>(usage.amount.Total()) * (length / days));
}

std::vector<LimitNotice> CUsageAlerts::Check(const PeriodUsage& usage, const UsageSettings& settings) {
    // A period is known by its start alone, so a settings change that moves the start also clears
    // all four flags.
    if (usage.period.start != m_periodStart) {
        m_periodStart = usage.period.start;
        m_told[0][0] = m_told[0][1] = m_told[1][0] = m_told[1][1] = false;
    }
    std::vector<LimitNotice> notices;
    const auto check = [&](LimitKind kind, long long used, long long limit) {
        if (limit <= 0) {
            return;
        }
        const auto k = static_cast<std::size_t>(kind);
        // Exact in integers: used / limit >= 90 %.
        const bool at90 = used * 10 >= limit * 9;
        const bool at100 = used >= limit;
        if (at90 && !m_told[k][0]) {
            // Marked as told even when the 100 % notice replaces it; otherwise a total later
            // corrected down to 95 % would bring the 90 % notice after the other.
            m_told[k][0] = true;
            // Crossed both at once (a long connection, a correction): the 100 % notice says it all.
            if (!at100) {
                notices.push_back({kind, 90});
            }
        }
        if (at100 && !m_told[k][1]) {
            m_told[k][1] = true;
            notices.push_back({kind, 100});
        }
    };
    check(LimitKind::Data, usage.amount.Total(), DataLimitBytes(settings));
    check(LimitKind::Time, usage.amount.seconds, TimeLimitSeconds(settings));
    return notices;
}

std::wstring NoticeTitle(const LimitNotice& notice) {
    const wchar_t* what = notice.kind == LimitKind::Data ? L"Data limit" : L"Time limit";
    return notice.percent >= 100 ? std::wstring(what) + L" reached" : std::wstring(what) + L" at 90 %";
}

std::wstring NoticeText(const LimitNotice& notice, const PeriodUsage& usage, const UsageSettings& settings) {
    if (notice.kind == LimitKind::Data) {
        return FormatBytes(usage.amount.Total()) + L" of " + FormatBytes(DataLimitBytes(settings)) + L" used";
    }
    return FormatDuration(usage.amount.seconds) + L" of " + FormatDuration(TimeLimitSeconds(settings)) +
           L" used";
}
