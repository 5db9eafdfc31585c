#include "modem/ZTEModem.h"

#include "modem/DriverStart.h"

CZTEModem::CZTEModem(std::wstring portName) : CModem(std::move(portName)) {
    m_monitorPeriod = kZteDriver.monitorPeriodMs;
}

int CZTEModem::Initialize(CWnd* owner) {
    m_pOwner = owner;
    return InitializeDriver(kZteDriver, *this, owner, m_entries, m_serial, m_portName);
}

// The firmware reports its network state only when asked; asked every period whether or not the
// last question was answered.
void CZTEModem::Poll() {
    SendCommand("AT+ZPAS?\r\n");
}

void CZTEModem::ParseLine(const char* line) {
    DispatchLine(line, kZteDriver.lines, m_serial, m_pOwner);
}
