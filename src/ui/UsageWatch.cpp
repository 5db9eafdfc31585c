// The usage limits during a live connection: on each report of its totals or duration the period's
// usage is measured with it, the 90 % and 100 % notices are told once each per period, and at
// 100 % the link is hung up when the user chose so, with reconnect held off until the period ends.
#include "base/Log.h"
#include "dialup/Dialup.h"
#include "history/History.h"
#include "settings/SettingsStore.h"
#include "ui/MyToviskDlg.h"
#include "usage/UsageLimits.h"

namespace {

UnixTime WallClockNow() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME stamp{};
    SystemTimeToFileTime(&now, &stamp);
    return ToUnixTime(stamp);
}

}  // namespace

LiveConnection CMyToviskDlg::LiveUsage() const {
    if (!m_bConnectionUp) {
        return {};
    }
    FILETIME start{};
    SystemTimeToFileTime(&m_connectTime, &start);
    const UnixTime began = ToUnixTime(start);
    return {true, began, m_bytesReceived, m_bytesSent, std::max<long long>(0, WallClockNow() - began)};
}

void CMyToviskDlg::CheckUsage() {
    const UsageSettings& settings = CSettingsStore::Instance()->Get().usage;
    if (!m_bConnectionUp || (settings.dataLimitMb == 0 && settings.timeLimitHours == 0)) {
        return;
    }
    const UnixTime now = WallClockNow();
    const PeriodUsage& usage =
        m_usageMeter.Measure(CHistory::Instance()->GetRecords(), LiveUsage(), settings, now);
    bool limitReached = false;
    for (const LimitNotice& notice : m_usageAlerts.Check(usage, settings)) {
        const std::wstring title = NoticeTitle(notice);
        CLog::Instance()->Write(L"Info : " + title + L"\n");
        Notify(title, NoticeText(notice, usage, settings));
        limitReached = limitReached || notice.percent >= 100;
    }
    if (limitReached && settings.action == LimitAction::WarnAndDisconnect && g_bConnected) {
        CLog::Instance()->Write(L"Info : Disconnecting at the limit\n");
        // The limit's hang-up is the user's choice made in advance: no reconnect follows it.
        m_bUserHangUp = HangUp() != 0;
        m_reconnectHeldUntil = usage.period.end;
    }
}

bool CMyToviskDlg::IsReconnectHeld() const {
    return WallClockNow() < m_reconnectHeldUntil;
}
