// The connection monitor of CModem: once per period, while the dial-up connection is up, its
// statistics become status codes 4, 3, 0, 1 and 2 for the owner window; then the driver's Poll.
#include <algorithm>

#include "atlines/status_codes.h"
#include "dialup/Dialup.h"
#include "modem/Modem.h"

namespace {

void PostStatus(HWND window, UINT code, DWORD value) {
    // The payload is a signed 32-bit value: a rate that wrapped arrives negative.
    PostMessageW(window, WM_MODEM_STATUS, code, static_cast<LPARAM>(static_cast<LONG>(value)));
}

void PostTotal(HWND window, UINT code, ULONGLONG total) {
    PostMessageW(window, WM_MODEM_STATUS, code, static_cast<LPARAM>(total));
}

// Bytes per second since the previous sample, from the low 32 bits of the difference: exact for any
// step below 4 GiB, across a 4 GiB boundary too. A count that went backwards (a new connection below
// the remembered totals) wraps as a 32-bit count would, so with the drivers' one-second period it
// arrives as a negative rate, which the window shows as 0.
DWORD Rate(ULONGLONG total, ULONGLONG previous, DWORD seconds) {
    return static_cast<DWORD>(total - previous) / seconds;
}

}  // namespace

void CModem::StartMonitor() {
    m_monitorStarted = TRUE;
    m_hMonitorStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(m_hMonitorStop);
    m_hMonitorThread = CreateThread(nullptr, 0, &CModem::MonitorThread, this, 0, nullptr);
}

DWORD CModem::MonitorThread(LPVOID parameter) {
    auto* modem = static_cast<CModem*>(parameter);
    ULONGLONG previousSent = 0;
    ULONGLONG previousReceived = 0;
    ULONGLONG sent = 0;
    ULONGLONG received = 0;
    DWORD connectTime = 0;
    for (;;) {
        RASCONNSTATUSW status{};
        status.dwSize = sizeof(RASCONNSTATUSW);
        RasGetConnectStatusW(g_hRasConn, &status);
        if (status.rasconnstate == RASCS_Connected) {
            RAS_STATS statistics{};
            statistics.dwSize = sizeof(RAS_STATS);
            if (RasGetConnectionStatistics(g_hRasConn, &statistics) == 0) {
                sent = statistics.dwBytesXmited;
                received = statistics.dwBytesRcved;
                connectTime = statistics.dwConnectDuration;
            }
            // Drivers use periods of whole seconds; a shorter one counts as one second rather
            // than dividing by zero.
            const DWORD seconds = std::max<DWORD>(static_cast<DWORD>(modem->m_monitorPeriod) / 1000, 1);
            const HWND window = modem->m_pOwner == nullptr ? nullptr : modem->m_pOwner->GetSafeHwnd();
            PostTotal(window, MS_UPLOADED, sent);
            PostTotal(window, MS_DOWNLOADED, received);
            PostStatus(window, MS_DURATION, connectTime / 1000);
            PostStatus(window, MS_UPLOAD_RATE, Rate(sent, previousSent, seconds));
            PostStatus(window, MS_DOWNLOAD_RATE, Rate(received, previousReceived, seconds));
            previousSent = sent;
            previousReceived = received;
        }
        modem->Poll();
        const DWORD period = static_cast<DWORD>(modem->m_monitorPeriod);
        const DWORD woken = WaitForSingleObject(modem->m_hMonitorStop, period);
        if (woken == WAIT_OBJECT_0) {
            return 0;
        }
        // Without a stop event the wait fails at once; the period is kept all the same, and Close
        // ends the thread by terminating it.
        if (woken != WAIT_TIMEOUT) {
            Sleep(period);
        }
    }
}
