// A stick plugged in while the window has no driver: once the serial devices have settled, the
// modem is searched for again, as at start-up; a stick that is no modem yet is told in a notice.
#include "base/StopRequest.h"
#include "modem/Modem.h"
#include "modem/UnreadySticks.h"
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
    // A stick in storage mode is searched for like any other arrival, so that the search can tell
    // why it finds no modem.
    if (event == DBT_DEVICEARRIVAL || event == DBT_DEVNODES_CHANGED ||
        (event == DBT_DEVICEREMOVECOMPLETE && m_bDevicesSettling)) {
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
            return;
        }
        // A stick plugged in that is no modem yet: no box interrupts the user for it, as none does
        // for a search after start-up that finds nothing.
        for (const std::wstring& line : LogUnreadySticks()) {
            ShowNotice(m_pTrayIcon, UnreadyStickNotice(line));
        }
    }
}
