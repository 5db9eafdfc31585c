/*
 * Turns the stored settings into the text and indexes of a dialog and back again. FormOf fills the
 * form, and ReadForm checks it field by field through Field and ReadNumber. ReadForm collects its
 * results in a copy that replaces the caller's settings only when the last check has passed. The
 * operator's figure is stored as a difference from the counted use, so both directions need a
 * `usedMb` without the correction.
 */
#include "settings/SettingsForm.h"

#include <cwctype>
#include <string_view>

namespace {

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front()) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::iswspace(text.back()) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole number from `low` to `high`, digits only (a sign only where `low` is negative).
bool ReadNumber(std::wstring_view text, long long low, long long high, long long& out) {
    text = Trim(text);
    const bool negative = !text.empty() && text.front() == L'-' && low < 0;
    if (negative) {
        text.remove_prefix(1);
    }
    // Twelve digits at most, leading zeros included, keep the sum below 10^12, so the loop cannot
    // overflow a long long. A lone minus sign is empty by now and refused.
    if (text.empty() || text.size() > 12) {
        return false;
    }
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        value = value * 10 + (c - L'0');
    }
    value = negative ? -value : value;
    if (value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool Field(const std::wstring& text, long long low, long long high, const wchar_t* name, long long& out,
           std::wstring& why) {
    if (ReadNumber(text, low, high, out)) {
        return true;
    }
    why = std::wstring(name) + L" must be a whole number from " + std::to_wstring(low) + L" to " +
          std::to_wstring(high) + L".";
    return false;
}

}  // namespace

SettingsForm FormOf(const ToviskSettings& settings, long long usedMb) {
    const UsageSettings& usage = settings.usage;
    SettingsForm form;
    form.rememberPassword = settings.rememberPassword;
    form.connectAtStart = settings.connectAtStart;
    form.reconnect = settings.reconnect;
    form.reconnectTries = std::to_wstring(settings.reconnectTries);
    form.dataLimitMb = std::to_wstring(usage.dataLimitMb);
    form.period = static_cast<int>(usage.period);
    // For a prepaid period this shows the billing day, which ReadForm then does not read.
    form.periodLength =
        std::to_wstring(usage.period == UsagePeriodKind::EveryNDays ? usage.periodDays : usage.billingDay);
    // With 500 MB counted and a correction of 200 the field shows 700. A correction of zero shows
    // as an empty field.
    form.operatorFigureMb = usage.correctionMb != 0 ? std::to_wstring(usedMb + usage.correctionMb) : L"";
    form.timeLimitHours = std::to_wstring(usage.timeLimitHours);
    form.action = static_cast<int>(usage.action);
    return form;
}

bool ReadForm(const SettingsForm& form, long long usedMb, long long periodStart, ToviskSettings& settings,
              std::wstring& why) {
    ToviskSettings read = settings;
    long long tries = 0;
    long long dataLimit = 0;
    long long length = 0;
    long long hours = 0;
    if (!Field(form.reconnectTries, 0, kMaxReconnectTries, L"The tries", tries, why) ||
        !Field(form.dataLimitMb, 0, kMaxDataLimitMb, L"The data limit", dataLimit, why) ||
        !Field(form.timeLimitHours, 0, kMaxTimeLimitHours, L"The time limit", hours, why)) {
        return false;
    }
    // Checked before the casts below, so that an index outside the lists never becomes an enum
    // value. A choice added after Prepaid or WarnAndDisconnect is refused until the bound moves.
    if (form.period < 0 || form.period > static_cast<int>(UsagePeriodKind::Prepaid) || form.action < 0 ||
        form.action > static_cast<int>(LimitAction::WarnAndDisconnect)) {
        why = L"Choose a period and what happens at a limit.";
        return false;
    }
    const auto period = static_cast<UsagePeriodKind>(form.period);
    // The length is read only for a period that uses it, so leftover text cannot fail a prepaid
    // form.
    if (period == UsagePeriodKind::BillingDay &&
        !Field(form.periodLength, 1, 31, L"The billing day", length, why)) {
        return false;
    }
    if (period == UsagePeriodKind::EveryNDays &&
        !Field(form.periodLength, 1, kMaxPeriodDays, L"The days of a cycle", length, why)) {
        return false;
    }
    long long figure = 0;
    // Blank means no correction, while 0 is a real figure and gives a correction of minus
    // `usedMb`.
    const bool hasFigure = !Trim(form.operatorFigureMb).empty();
    if (hasFigure && !Field(form.operatorFigureMb, 0, 100'000'000, L"The operator's figure", figure, why)) {
        return false;
    }
    read.rememberPassword = form.rememberPassword;
    read.connectAtStart = form.connectAtStart;
    read.reconnect = form.reconnect;
    read.reconnectTries = static_cast<int>(tries);
    UsageSettings& usage = read.usage;
    usage.dataLimitMb = static_cast<unsigned>(dataLimit);
    usage.timeLimitHours = static_cast<unsigned>(hours);
    usage.action = static_cast<LimitAction>(form.action);
    usage.period = period;
    if (period == UsagePeriodKind::BillingDay) {
        usage.billingDay = static_cast<int>(length);
    } else if (period == UsagePeriodKind::EveryNDays) {
        usage.periodDays = static_cast<int>(length);
    }
    // A figure of 700 against 500 counted gives 200, and a figure of 300 gives -200.
    usage.correctionMb = hasFigure ? figure - usedMb : 0;
    usage.correctionPeriodStart = hasFigure ? periodStart : 0;
    settings = read;
    return true;
}
