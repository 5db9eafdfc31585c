/*
 * Runs the shared start-up and line parsing with kHuaweiDriver, whose zero monitor period leaves
 * the monitor thread unstarted.
 */
#include "modem/HuaweiModem.h"

#include "modem/DriverStart.h"

CHuaweiModem::CHuaweiModem(std::wstring portName) : CModem(std::move(portName)) {}

int CHuaweiModem::Initialize(CWnd* owner) {
    m_pOwner = owner;
    return InitializeDriver(kHuaweiDriver, *this, owner, m_entries, m_serial, m_portName);
}

void CHuaweiModem::ParseLine(const char* line) {
    ParseDriverLine(line, kHuaweiDriver);
}
