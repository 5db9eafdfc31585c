// A stick plugged in while the window has no driver: once the serial devices have settled, the
// modem is searched for again, as at start-up.
#include "base/StopRequest.h"
#include "modem/Modem.h"
#include "ui/MyToviskDlg.h"
#include "ui/Notices.h"

void CMyToviskDlg::WatchDevices() {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{sizeof(DEV_BROADCAST_DEVICEINTERFACE_W),
                                           DBT_DEVTYP_DEVICEINTERFACE, 0, GUID_DEVINTERFACE_COMPORT, nullptr};
    // Without notices the window runs as before, finding a stick only at start-up.
    m_hDeviceNotify = RegisterDeviceNotificationW(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void CMyToviskDlg::StopWatchingDevices() {
    if (m_hDeviceNotify != nullptr) {
        UnregisterDeviceNotification(m_hDeviceNotify);
        m_hDeviceNotify = nullptr;
    }
    KillTimer(DEVICE_QUIET_TIMER);
}

LRESULT CMyToviskDlg::OnDeviceChange(WPARAM event, LPARAM /*record*/) {
    if (m_pModem != nullptr || m_bNoModemBoxOpen) {
        // The driver's own port, when it goes, is told by its reader; a stick that comes meanwhile
        // counts once that has happened (or once the start-up's box is closed).
        m_bArrivalWhileHeld = m_bArrivalWhileHeld || event == DBT_DEVICEARRIVAL;
        return TRUE;
    }
    if (event == DBT_DEVICEARRIVAL || (event == DBT_DEVICEREMOVECOMPLETE && m_bDevicesSettling)) {
        AwaitQuietDevices();
    }
    return TRUE;
}

void CMyToviskDlg::AwaitQuietDevices() {
    // A stick's ports appear one by one: each one that comes or goes starts the wait again.
    m_bDevicesSettling = true;
    SetTimer(DEVICE_QUIET_TIMER, DEVICE_QUIET_PERIOD_MS, nullptr);
}

void CMyToviskDlg::OnDevicesQuiet() {
    KillTimer(DEVICE_QUIET_TIMER);
    m_bDevicesSettling = false;
    if (m_pModem == nullptr && !IsStopRequested()) {
        FindModem();
        if (m_pModem != nullptr) {
            ShowNotice(m_pTrayIcon, ModemFoundNotice(m_pModem->GetPortName()));
        }
    }
}
