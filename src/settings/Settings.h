// The program's settings as the user chose them: the login remembered per profile, what happens at
// start and after a drop, and the usage limits. Plain values; the file and the keyring are apart.
#pragma once

#include <map>
#include <string>

// How the usage period is counted: a month from a billing day, a cycle of N days from a start, or
// a prepaid allowance that runs from the moment the user reset it until the next reset.
enum class UsagePeriodKind { BillingDay, EveryNDays, Prepaid };

// What happens when a limit is reached.
enum class LimitAction { Warn, WarnAndDisconnect };

// Limits are the program's, not a SIM's: History does not say which SIM carried a connection.
struct UsageSettings {
    // Megabytes (10^6 bytes, as operators count) down and up together; 0 means no limit.
    unsigned dataLimitMb = 0;
    UsagePeriodKind period = UsagePeriodKind::BillingDay;
    int billingDay = 1;   // 1..31; past a short month's end, its last day
    int periodDays = 30;  // 1..366, the cycle of EveryNDays
    // Seconds since 1970 UTC: the start of the first EveryNDays cycle, or the prepaid reset.
    long long periodStart = 0;
    // The operator's own figure typed in: megabytes added to (or taken from) the period that began
    // at correctionPeriodStart; a correction of another period counts for nothing.
    long long correctionMb = 0;
    long long correctionPeriodStart = 0;
    unsigned timeLimitHours = 0;  // 0 means no limit
    LimitAction action = LimitAction::Warn;

    bool operator==(const UsageSettings&) const = default;
};

struct ToviskSettings {
    std::wstring lastProfile;
    // The user name last used with each profile.
    std::map<std::wstring, std::wstring> userNames;
    bool rememberPassword = false;
    bool connectAtStart = false;
    bool reconnect = false;
    // Reconnect attempts after one drop before giving up; 0 keeps trying until the user disconnects.
    int reconnectTries = 0;
    UsageSettings usage;

    bool operator==(const ToviskSettings&) const = default;
};

// Hours, days and megabytes that the file and the dialog accept.
inline constexpr int kMaxReconnectTries = 1000;
inline constexpr unsigned kMaxDataLimitMb = 100'000'000;
inline constexpr unsigned kMaxTimeLimitHours = 24 * 366;
inline constexpr int kMaxPeriodDays = 366;
