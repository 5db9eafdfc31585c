// The modem's port has gone (the stick was pulled out): the driver goes as at exit, and the window
// shows what it shows without a modem.
#include "atlines/status_codes.h"
#include "base/Log.h"
#include "modem/Modem.h"
#include "ui/MyToviskDlg.h"
#include "ui/Notices.h"
#include "ui/SimPinDlg.h"

LRESULT CMyToviskDlg::OnModemRemoved(WPARAM /*unused*/, LPARAM /*unused*/) {
    if (m_pModem == nullptr) {
        return 0;
    }
    CLog::Instance()->Write(L"Error : Modem removed\n");
    ShowNotice(m_pTrayIcon, ModemRemovedNotice());
    if (m_pSimPinDlg != nullptr) {
        m_pSimPinDlg->ModemRemoved();
    }
    if (!m_bModemClosed) {
        m_pModem->Close();
    }
    delete m_pModem;
    m_pModem = nullptr;
    m_bModemClosed = false;
    ShowNoModem();
    // A stick put back while the old one was still held has been seen only now that it may count.
    if (m_bArrivalWhileHeld) {
        AwaitQuietDevices();
    }
    return 0;
}

void CMyToviskDlg::ShowNoModem() {
    // Through the status display, so that the labels and the tray icon read as for a stick saying so.
    for (const UINT code :
         {MS_OPERATOR, MS_MANUFACTURER, MS_PORT, MS_MODEL, MS_IMEI, MS_FIRMWARE, MS_HARDWARE}) {
        OnModemStatus(code, reinterpret_cast<LPARAM>("NA"));
    }
    OnModemStatus(MS_APN, reinterpret_cast<LPARAM>(""));
    OnModemStatus(MS_NETWORK_TYPE, NT_NONE);
    OnModemStatus(MS_SIGNAL, 0);
}
