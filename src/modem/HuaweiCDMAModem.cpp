/*
 * Runs the shared start-up and line parsing with kHuaweiCdmaDriver, whose 1000 ms period replaces
 * the base class's 2000 before Initialize starts the monitor.
 */
#include "modem/HuaweiCDMAModem.h"

#include "modem/DriverStart.h"

CHuaweiCDMAModem::CHuaweiCDMAModem(std::wstring portName) : CModem(std::move(portName)) {
    m_monitorPeriod = kHuaweiCdmaDriver.monitorPeriodMs;
}

int CHuaweiCDMAModem::Initialize(CWnd* owner) {
    m_pOwner = owner;
    return InitializeDriver(kHuaweiCdmaDriver, *this, owner, m_entries, m_serial, m_portName);
}

void CHuaweiCDMAModem::ParseLine(const char* line) {
    ParseDriverLine(line, kHuaweiCdmaDriver);
}
