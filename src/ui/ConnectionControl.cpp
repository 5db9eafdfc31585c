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

std::wstring TextOf(const CWnd& control) {
    std::wstring text;
    control.GetWindowText(text);
    return text;
}

}  // namespace

void CMyToviskDlg::OnBnClickedConnect() {
    CLog* log = CLog::Instance();
    if (g_bConnected) {
        log->Write(L"Info : Disconnecting\n");
        // On success the posted disconnection notice changes the window and records the connection.
        HangUp();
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
    log->Write(L"Info : Dialing\n");
    if (Dial(TextOf(m_profile), TextOf(m_userName), TextOf(m_password))) {
        m_connect.EnableWindow(FALSE);
    } else {
        log->Write(L"Error : Dialing Failed\n");
    }
}

LRESULT CMyToviskDlg::OnDialProgress(WPARAM state, LPARAM error) {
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
        ShowNotice(m_pTrayIcon, ConnectedNotice(TextOf(m_profile), m_operator.m_text, TextOf(m_networkType)));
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
    const std::wstring text = DialErrorText(error);
    CLog* log = CLog::Instance();
    log->Write(L"Error : ");
    log->Write(text);
    log->Write(L"\n");
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK);
}
