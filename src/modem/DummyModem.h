// The maker-neutral modem that discovery puts on each candidate port: Probe asks the modem who it
// is (ATZ, ATI) and keeps the manufacturer and model it reports, for discovery to pick a driver.
#pragma once

#include <string>

#include "modem/Modem.h"
#include "win32/CriticalSection.h"

class CDummyModem : public CModem {
public:
    explicit CDummyModem(std::wstring portName);
    ~CDummyModem() override;
    CDummyModem(const CDummyModem&) = delete;
    CDummyModem& operator=(const CDummyModem&) = delete;

    // Opens the port, queues no script and starts no monitor.
    int Initialize(CWnd* owner) override;
    void ParseLine(const char* line) override;

    // Opens the port, queues "ATZ" and "ATI" and waits on the calling thread until ATI has drawn its
    // final result with the manufacturer and model known, at most 2000 ms, less when the program is
    // asked to stop. 1 when the port opened; 0 after logging the open error.
    int Probe();

    std::wstring GetManufacturer() const;
    std::wstring GetModel() const;

private:
    // The reader thread writes the two texts while the GUI thread reads them.
    mutable CCriticalSection m_infoLock;
    std::wstring m_manufacturer;
    std::wstring m_model;
    // Set once the probe has what it came for, so that it need not wait out its bound.
    HANDLE m_hIdentified;
};
