/*
 * Puts a period's figures into finished English texts and touches no window. MakeUsageReport takes
 * the limits and the projection from the limit functions, formats each amount and hands the parts
 * to LimitText for the wording. A period's end is the first moment after it, so wherever an end is
 * shown, one second is taken off to name the last day that belongs to it. Dates are in local time.
 */
#include "usage/UsageReport.h"

#include <ctime>

#include "usage/UsageLimits.h"
#include "usage/UsageText.h"

namespace {

// wcsftime returns 0 when the text does not fit into the 64 characters, terminator included; the
// buffer's content is then undefined, so the result is empty.
std::wstring LocalText(UnixTime time, const wchar_t* format) {
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    wchar_t text[64];
    if (std::wcsftime(text, std::size(text), format, &local) == 0) {
        return {};
    }
    // "%e" pads single days with a blank.
    std::wstring result = text;
    return result.starts_with(L' ') ? result.substr(1) : result;
}

// The percentage is rounded down and not capped: 1999 of 2000 reads 99 %, and 2500 of 2000 reads
// 125 %. The caller passes the difference without a sign, and the last word tells its direction;
// exactly at the limit it is still "left".
std::wstring LimitText(long long used, long long limit, const std::wstring& usedText,
                       const std::wstring& limitText, const std::wstring& leftText) {
    const long long percent = limit > 0 ? used * 100 / limit : 0;
    return usedText + L" of " + limitText + L" (" + std::to_wstring(percent) + L" %), " + leftText +
           (used > limit ? L" over" : L" left");
}

}  // namespace

std::wstring LocalDateText(UnixTime time) {
    return LocalText(time, L"%e %b %Y");
}

std::wstring PeriodText(const UsagePeriod& period) {
    if (period.end == kNoEnd) {
        // A prepaid period starts at the stored moment, not at a midnight, so the time of day is
        // shown too.
        return L"since " + LocalText(period.start, L"%e %b %Y %H:%M");
    }
    // A period from midnight on 1 May to midnight on 1 June reads as 1 May to 31 May.
    return LocalDateText(period.start) + L" to " + LocalDateText(period.end - 1);
}

UsageReport MakeUsageReport(const PeriodUsage& usage, const std::vector<PeriodTotal>& previous,
                            const UsageSettings& settings, UnixTime now) {
    UsageReport report;
    const UsageAmount& amount = usage.amount;
    report.period = L"This period: " + PeriodText(usage.period);
    report.data = L"Data: " + FormatBytes(amount.received) + L" down, " + FormatBytes(amount.sent) +
                  L" up, " + FormatBytes(amount.Total()) + L" in all";
    if (usage.correction != 0) {
        report.data += L" (with the operator's figure)";
    }
    const long long dataLimit = DataLimitBytes(settings);
    report.dataLimit = dataLimit == 0
                           ? L"No data limit"
                           : L"Limit: " + LimitText(amount.Total(), dataLimit, FormatBytes(amount.Total()),
                                                    FormatBytes(dataLimit),
                                                    FormatBytes(std::llabs(dataLimit - amount.Total())));
    const long long timeLimit = TimeLimitSeconds(settings);
    report.time = timeLimit == 0
                      ? L"Time: " + FormatDuration(amount.seconds) + L", no time limit"
                      : L"Time: " + LimitText(amount.seconds, timeLimit, FormatDuration(amount.seconds),
                                              FormatDuration(timeLimit),
                                              FormatDuration(std::llabs(timeLimit - amount.seconds)));
    const long long projected = ProjectedTotal(usage, now);
    // ProjectedTotal gives -1 for a period without an end, so the branch that prints the end date
    // never meets kNoEnd.
    report.projection = projected < 0 ? L"A prepaid allowance runs until it is reset"
                                      : L"At this pace: " + FormatBytes(projected) + L" by " +
                                            LocalDateText(usage.period.end - 1);
    // The rows keep the order of `previous`, and the window lists them in that order.
    for (const PeriodTotal& total : previous) {
        report.previous.push_back({PeriodText(total.period), FormatBytes(total.amount.received),
                                   FormatBytes(total.amount.sent), FormatBytes(total.amount.Total())});
    }
    return report;
}
