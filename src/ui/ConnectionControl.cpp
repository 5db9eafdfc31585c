// The Connect button and the display of dial progress.
#include <iterator>
#include <string>

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "history/History.h"
#include "ui/MyToviskDlg.h"
#include "ui/Notices.h"

namespace {

struct StateText {
    WPARAM state;
    const wchar_t* text;
};

// States not listed (the callback, password and projection steps among them) leave the label alone.
constexpr StateText kStateTexts[] = {
    {RASCS_OpenPort, L"Opening port"},
    {RASCS_PortOpened, L"Port opened"},
    {RASCS_ConnectDevice, L"Connecting"},
    {RASCS_DeviceConnected, L"Device connected"},
    {RASCS_AllDevicesConnected, L"Link established"},
    {RASCS_Authenticate, L"Authenticating"},
    {RASCS_AuthNotify, L"Authenticated"},
    {RASCS_AuthRetry, L"Retry authentication"},
    {RASCS_AuthLinkSpeed, L"Link-speed calculation starting"},
    {RASCS_AuthAck, L"Authentication acknowledged."},
    {RASCS_Authenticated, L"Authenticated"},
    {RASCS_RetryAuthentication, L"Retry authentication"},
    {RASCS_Connected, L"Connected"},
    {RASCS_Disconnected, L"Disconnected"},
};

const wchar_t* TextOf(WPARAM state) {
    for (const StateText& entry : kStateTexts) {
        if (entry.state == state) {
            return entry.text;
        }
    }
    return nullptr;
}

}  // namespace

void CMyToviskDlg::OnBnClickedConnect() {
    // While a reconnect waits, the button reads "Disconnect" and ends the wait.
    if (StopReconnect()) {
        return;
    }
    if (g_bConnected) {
        CLog::Instance()->Write(L"Info : Disconnecting\n");
        // On success the posted disconnection notice changes the window and records the connection.
        m_bUserHangUp = HangUp() != 0;
        return;
    }
    if (g_bDialing) {
        return;
    }
    // Nothing to dial: the assistant makes the first profile.
    if (m_profile.GetCount() == 0) {
        OnTrayNewProfile();
        return;
    }
    StartDial();
}

bool CMyToviskDlg::StartDial() {
    CLog* log = CLog::Instance();
    log->Write(L"Info : Dialing\n");
    const std::wstring profile = m_profile.GetWindowText();
    const std::wstring userName = m_userName.GetWindowText();
    if (Dial(profile, userName, m_password.GetWindowText())) {
        m_connect.EnableWindow(FALSE);
        RememberLogin(profile, userName);
        return true;
    }
    log->Write(L"Error : Dialing Failed\n");
    return false;
}

LRESULT CMyToviskDlg::OnDialProgress(WPARAM state, LPARAM error) {
    const bool wasUp = m_bConnectionUp;
    if (const wchar_t* text = TextOf(state)) {
        m_state.SetText(text);
    }
    if (state == RASCS_Connected) {
        m_connect.SetWindowText(L"Disconnect");
        m_connect.EnableWindow(TRUE);
        GetConnectTime(&m_connectTime);
        m_bytesReceived = 0;
        m_bytesSent = 0;
        m_bConnectionUp = true;
        RememberPassword();
        ShowNotice(m_pTrayIcon, ConnectedNotice(m_profile.GetWindowText(), m_operator.m_text,
                                                m_networkType.GetWindowText()));
    } else if (state == RASCS_Disconnected) {
        // With an error, the network or the stick ended it; the user's own hang-up needs no notice.
        const bool ended = error != 0 && m_bConnectionUp;
        EndConnection();
        if (ended) {
            ShowNotice(m_pTrayIcon,
                       ConnectionEndedNotice(m_connectTime, m_disconnectTime, m_bytesReceived, m_bytesSent));
        }
    }
    if (error != 0) {
        m_connect.SetWindowText(L"Connect");
        m_state.SetText(L"Disconnected");
        m_connect.EnableWindow(TRUE);
        GetSystemTime(&m_disconnectTime);
    }
    // A drop that a reconnect follows is told in the state label and a notification, not a box.
    if (!FollowLinkEnd(state, static_cast<DWORD>(error), wasUp) && error != 0) {
        ReportDialError(static_cast<DWORD>(error));
    }
    UpdateTrayTip();
    return 0;
}

void CMyToviskDlg::EndConnection() {
    m_connect.SetWindowText(L"Connect");
    m_connect.EnableWindow(TRUE);
    GetSystemTime(&m_disconnectTime);
    // Before the connection came up, the start time and the totals belong to no connection.
    if (m_bConnectionUp) {
        m_bConnectionUp = false;
        CHistory::Instance()->AddRecord(m_bytesReceived, m_bytesSent, m_connectTime, m_disconnectTime);
    }
}

void CMyToviskDlg::ReportDialError(DWORD error) {
    LogDialError(error);
    MessageBoxW(nullptr, DialErrorText(error).c_str(), L"Error", MB_OK);
}

void CMyToviskDlg::LogDialError(DWORD error) {
    CLog* log = CLog::Instance();
    log->Write(L"Error : ");
    log->Write(DialErrorText(error));
    log->Write(L"\n");
}
