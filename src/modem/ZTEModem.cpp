#include "modem/ZTEModem.h"

#include "modem/DriverStart.h"

CZTEModem::CZTEModem(std::wstring portName) : CModem(std::move(portName)) {
    m_monitorPeriod = kZteDriver.monitorPeriodMs;
}

int CZTEModem::Initialize(CWnd* owner) {
    m_pOwner = owner;
    return InitializeDriver(kZteDriver, *this, owner, m_entries, m_serial, m_portName);
}

// The firmware reports its network state only when asked, so it is asked every period; but only
// once at a time, so that a stick that has stopped answering does not grow the queue without end.
void CZTEModem::Poll() {
    const std::string query = "AT+ZPAS?\r\n";
    if (!m_serial.IsQueued(query)) {
        SendCommand(query);
    }
}

void CZTEModem::ParseLine(const char* line) {
    ParseDriverLine(line, kZteDriver);
}
