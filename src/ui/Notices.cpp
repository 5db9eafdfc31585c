/*
 * Builds the title and text of each desktop notice from plain values, and passes a finished one to
 * the tray icon. Private helpers turn byte counts, times and optional parts into text. The
 * builders share no state, so they can be called in any order. Without a tray icon, showing a
 * notice does nothing.
 */
#include "ui/Notices.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "ui/TrayIcon.h"

namespace {

// 1000-based, as the window's totals read (KB, MB, GB).
std::wstring Amount(LONGLONG bytes) {
    // A negative count reads as 0. The limits then pick the unit: 1,500,000 is under 1e9 and gives
    // "1.5 MB".
    const double value = static_cast<double>(bytes < 0 ? 0 : bytes);
    wchar_t text[32];
    if (value < 1e3) {
        std::swprintf(text, std::size(text), L"%lld bytes", static_cast<long long>(value));
    } else if (value < 1e6) {
        std::swprintf(text, std::size(text), L"%.1f KB", value / 1e3);
    } else if (value < 1e9) {
        std::swprintf(text, std::size(text), L"%.1f MB", value / 1e6);
    } else {
        std::swprintf(text, std::size(text), L"%.2f GB", value / 1e9);
    }
    return text;
}

std::wstring Duration(const SYSTEMTIME& start, const SYSTEMTIME& end) {
    FILETIME from{};
    FILETIME to{};
    long long seconds = 0;
    // If either time cannot be converted, the duration stays 0. FILETIME counts units of 100 ns,
    // hence ten million to the second.
    if (SystemTimeToFileTime(&start, &from) && SystemTimeToFileTime(&end, &to)) {
        const auto ticks = [](const FILETIME& time) {
            return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
        };
        seconds = (ticks(to) - ticks(from)) / 10'000'000;
    }
    // A clock set back during the connection can put the end before the start.
    if (seconds < 0) {
        seconds = 0;
    }
    wchar_t text[32];
    // Hours are not wrapped into days: 3725 s gives "1:02:05", 90000 s gives "25:00:00".
    std::swprintf(text, std::size(text), L"%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// The parts the window knows, joined; "NA" and empty texts are left out.
std::wstring Known(const std::vector<std::wstring>& parts) {
    std::wstring text;
    for (const std::wstring& part : parts) {
        if (!part.empty() && part != L"NA") {
            // The separator depends on what was already kept, so "Home", "NA", "3G" give "Home,
            // 3G".
            text += (text.empty() ? L"" : L", ") + part;
        }
    }
    return text;
}

}  // namespace

Notice ConnectedNotice(const std::wstring& profile, const std::wstring& networkOperator,
                       const std::wstring& networkType) {
    return {L"Connected", Known({profile, networkOperator, networkType})};
}

Notice ConnectionEndedNotice(const SYSTEMTIME& start, const SYSTEMTIME& end, LONGLONG received,
                             LONGLONG sent) {
    return {L"Connection ended", L"Ended by the network or the stick after " + Duration(start, end) +
                                     L"; received " + Amount(received) + L", sent " + Amount(sent)};
}

Notice ModemRemovedNotice() {
    return {L"Modem removed", L"The stick was taken out."};
}

Notice ModemFoundNotice(const std::wstring& port) {
    return {L"Modem found", L"A stick on port " + port};
}

Notice SimPinNotice() {
    return {L"SIM PIN needed", L"The SIM card asks for its PIN; enter it in the window."};
}

Notice UnreadyStickNotice(const std::wstring& line) {
    return {L"Stick not ready", line};
}

void ShowNotice(CTrayIcon* tray, const Notice& notice) {
    if (tray != nullptr) {
        tray->ShowBalloon(notice.title, notice.text);
    }
}
