// Connecting at start and after a drop: a link that the network or the stick ended is dialled
// again after the waits of CReconnectPlan, shown in the state label, until it is up, the tries are
// spent, a failure is final, or the user disconnects or exits. A link the user ended never is.
#include <string>
#include <utility>

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "settings/SettingsStore.h"
#include "ui/MyToviskDlg.h"
#include "ui/ReconnectClock.h"
#include "ui/TrayIcon.h"

namespace {

bool g_reconnectTimerEnabled = true;

}  // namespace

void SetReconnectTimerEnabled(bool enabled) {
    g_reconnectTimerEnabled = enabled;
}

void CMyToviskDlg::ConnectAtStart() {
    if (m_bStartDialDone || !CSettingsStore::Instance()->Get().connectAtStart || m_profile.GetCount() == 0) {
        return;
    }
    m_bStartDialDone = true;
    if (!g_bConnected && !g_bDialing) {
        StartDial();
    }
}

bool CMyToviskDlg::FollowLinkEnd(WPARAM state, DWORD error, bool wasUp) {
    if (state == RASCS_Connected && error == 0) {
        m_reconnect.Connected();
        m_bReconnectDial = false;
        return false;
    }
    if (state != RASCS_Disconnected && error == 0) {
        return false;
    }
    const bool retry = m_bReconnectDial;
    m_bReconnectDial = false;
    if (std::exchange(m_bUserHangUp, false) || !(wasUp || retry) ||
        !CSettingsStore::Instance()->Get().reconnect || IsReconnectHeld()) {
        m_reconnect.Stop();
        return false;
    }
    m_reconnect.SetTries(CSettingsStore::Instance()->Get().reconnectTries);
    const unsigned wait = m_reconnect.Failed(error);
    if (wait == 0) {
        // A final failure is the user's to read; spent tries are told as the drops were.
        if (CReconnectPlan::IsFinal(error)) {
            return false;
        }
        Notify(L"Disconnected",
               L"Reconnecting gave up after " + std::to_wstring(m_reconnect.Attempts()) + L" tries");
        CLog::Instance()->Write(L"Info : Reconnecting gave up\n");
        if (error != 0) {
            LogDialError(error);
        }
        return true;
    }
    // A link that was up is told by the window's "Connection ended" notice; the state label says
    // that a reconnect follows.
    if (error != 0) {
        LogDialError(error);
    }
    ShowReconnectWait();
    if (g_reconnectTimerEnabled) {
        SetTimer(RECONNECT_TIMER, RECONNECT_TICK_MS, nullptr);
    }
    return true;
}

void CMyToviskDlg::ShowReconnectWait() {
    m_state.SetText((L"Reconnecting in " + std::to_wstring(m_reconnect.Remaining()) + L" s").c_str());
    // While it waits, the button ends the wait as it would end the link.
    m_connect.SetWindowText(L"Disconnect");
    m_connect.EnableWindow(TRUE);
}

void CMyToviskDlg::OnReconnectTick() {
    if (!m_reconnect.IsWaiting()) {
        KillTimer(RECONNECT_TIMER);
        return;
    }
    if (!m_reconnect.Tick()) {
        ShowReconnectWait();
        return;
    }
    KillTimer(RECONNECT_TIMER);
    m_connect.SetWindowText(L"Connect");
    if (m_bStickGone) {
        // The stick was pulled out: the dial waits until discovery finds it again.
        m_bReconnectAwaitsStick = true;
        m_state.SetText(L"Waiting for the modem");
        return;
    }
    DialAgain();
}

void CMyToviskDlg::DialAgain() {
    if (g_bConnected || g_bDialing) {
        return;
    }
    m_bReconnectDial = true;
    if (!StartDial()) {
        // A dial the service refused at once is final: its box has been shown.
        m_bReconnectDial = false;
        m_reconnect.Stop();
        m_state.SetText(L"Disconnected");
    }
}

void CMyToviskDlg::StickBack() {
    m_bStickGone = false;
    if (std::exchange(m_bReconnectAwaitsStick, false)) {
        DialAgain();
    }
}

bool CMyToviskDlg::StopReconnect() {
    const bool stopped = m_reconnect.IsWaiting() || m_bReconnectAwaitsStick;
    m_reconnect.Stop();
    m_bReconnectAwaitsStick = false;
    KillTimer(RECONNECT_TIMER);
    if (stopped) {
        CLog::Instance()->Write(L"Info : Reconnecting stopped\n");
        m_connect.SetWindowText(L"Connect");
        m_connect.EnableWindow(TRUE);
        m_state.SetText(L"Disconnected");
    }
    return stopped;
}

void CMyToviskDlg::Notify(const std::wstring& title, const std::wstring& text) const {
    if (m_notify) {
        m_notify(title, text);
    } else if (m_pTrayIcon != nullptr) {
        m_pTrayIcon->ShowBalloon(title, text);
    }
}
