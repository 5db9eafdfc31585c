// The SIM card wants its PIN, or is blocked: the window asks for the PIN, or says so in words.
#include "modem/Modem.h"
#include "ui/MyToviskDlg.h"
#include "ui/Notices.h"
#include "ui/SimPinDlg.h"

LRESULT CMyToviskDlg::OnSimRequest(WPARAM request, LPARAM attempts) {
    // One dialog at a time; a request from a driver that has gone has nobody to answer it.
    if (m_pModem == nullptr || m_pSimPinDlg != nullptr) {
        return 0;
    }
    if (request == SIM_PUK) {
        ::MessageBoxW(m_hWnd, kSimBlockedText, L"Error", MB_OK);
        return 0;
    }
    if (request != SIM_PIN && request != SIM_WRONG_PIN) {
        return 0;
    }
    ShowNotice(m_pTrayIcon, SimPinNotice());
    CSimPinDlg dialog(m_pModem, static_cast<SimRequest>(request), static_cast<LONG>(attempts), this);
    m_pSimPinDlg = &dialog;
    dialog.DoModal();
    m_pSimPinDlg = nullptr;
    return 0;
}
