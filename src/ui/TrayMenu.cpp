// Auto-hide, the tray icon's clicks and the tray menu's commands.
#include "messages/MessagesDlg.h"
#include "messages/UssdDlg.h"
#include "modem/HuaweiModem.h"
#include "profiles/BalanceCode.h"
#include "profiles/ProfileSettings.h"
#include "shell/ShellApi.h"
#include "ui/AboutDlg.h"
#include "ui/HistoryDlg.h"
#include "ui/MyToviskDlg.h"
#include "ui/ReconnectClock.h"
#include "ui/SettingsDlg.h"
#include "ui/TrafficDlg.h"
#include "ui/TrayIcon.h"
#include "usage/UsageDlg.h"
#include "win32/Text.h"

namespace {

// A hidden window comes back only through the tray; where the desktop shows none, it stays up.
bool MayHide() {
    return tovisk::shell::NotificationAreaAvailable();
}

}  // namespace

void CMyToviskDlg::OnTimer(UINT_PTR id) {
    if (id == DEVICE_QUIET_TIMER) {
        OnDevicesQuiet();
        return;
    }
    if (id == RECONNECT_TIMER) {
        OnReconnectTick();
        return;
    }
    if (MayHide()) {
        // Someone at work in the window: it looks again once the work may be over.
        if (const UINT wait = AutoHideWait(); wait != 0) {
            SetTimer(AUTOHIDE_TIMER, wait, nullptr);
            CDialog::OnTimer(id);
            return;
        }
        ShowWindow(SW_HIDE);
    }
    CDialog::OnTimer(id);
    KillTimer(AUTOHIDE_TIMER);
}

void CMyToviskDlg::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        // Without a leave notice nothing would start the timer again, so the window hides on time.
        if (TrackMouseEvent(&request)) {
            m_bMouseTracking = TRUE;
            KillTimer(AUTOHIDE_TIMER);
        }
    }
    CDialog::OnMouseMove(flags, point);
}

void CMyToviskDlg::OnMouseLeave() {
    m_bMouseTracking = FALSE;
    SetTimer(AUTOHIDE_TIMER, AUTOHIDE_PERIOD_MS, nullptr);
    CDialog::OnMouseLeave();
}

// The window hides instead of minimising: being a tool window it has no taskbar button to come
// back from.
void CMyToviskDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(&placement);
    if (placement.showCmd == SW_SHOWMINIMIZED && MayHide()) {
        ShowWindow(SW_HIDE);
    }
}

LRESULT CMyToviskDlg::OnTrayNotify(WPARAM /*id*/, LPARAM mouseMessage) {
    switch (mouseMessage) {
        case WM_LBUTTONDBLCLK:
            OnTrayShow();
            break;
        case WM_RBUTTONDOWN: {
            POINT pointer{};
            GetCursorPos(&pointer);
            // The menu opens upwards from the pointer, as the tray sits at the bottom of the screen.
            if (CMenu* popup = m_pTrayIcon->m_menu.GetSubMenu(0)) {
                popup->TrackPopupMenu(TPM_BOTTOMALIGN | TPM_LEFTALIGN | TPM_LEFTBUTTON, pointer.x, pointer.y,
                                      m_pTrayIcon->m_pOwner);
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

void CMyToviskDlg::OnTrayShow() {
    ShowWindow(SW_SHOW);
    ShowWindow(SW_RESTORE);
}

void CMyToviskDlg::OnTrayHistory() {
    CHistoryDlg history;
    history.DoModal();
}

void CMyToviskDlg::OnTrayUsage() {
    CUsageDlg usage(LiveUsage());
    usage.DoModal();
}

void CMyToviskDlg::OnTraySettings() {
    CSettingsDlg settings(LiveUsage());
    settings.DoModal();
}

void CMyToviskDlg::OnTrayAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CMyToviskDlg::OnTrayExit() {
    PostMessage(WM_CLOSE);
}

void CMyToviskDlg::OnTrayTraffic() {
    m_pTrafficDlg->ShowWindow(SW_SHOW);
}

void CMyToviskDlg::OnTrayMessages() {
    // A message that arrives while the window is open is also told by the tray icon, as one that
    // arrives while it is closed is (the message watch).
    CMessagesDlg messages(
        m_pModem, m_messageCenter,
        [this](const std::wstring& title, const std::wstring& text) { Notify(title, text); }, this);
    messages.DoModal();
}

void CMyToviskDlg::OnTrayUssd() {
    // The form requests take is remembered per model; Huawei E-series firmware packs them.
    std::wstring model;
    m_model.GetWindowText(model);
    const std::string stick = tovisk::win32::ToUtf8(model);
    const UssdForm guess =
        dynamic_cast<CHuaweiModem*>(m_pModem) != nullptr ? UssdForm::Packed : UssdForm::Plain;
    // The provider's balance code is offered first; the database is read afresh, as the assistant
    // does, so a SIM changed since the last look finds its own provider.
    const std::string balance = tovisk::profiles::BalanceCode(
        tovisk::profiles::LoadProviderDatabase(tovisk::profiles::GetProfileSettings().databasePath),
        StickFacts());
    CUssdDlg ussd(m_pModem, m_messageCenter, stick, guess, tovisk::win32::FromUtf8(balance), this);
    ussd.DoModal();
}
