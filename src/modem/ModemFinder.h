// Discovery and the driver factory: lists the serial devices, probes each port whose description
// is a known modem control port, and creates the driver that the reported maker and model call for.
// Everything runs on the caller's thread, which each probe blocks until the modem has said who it
// is, at most 2000 ms.
#pragma once

#include <string>
#include <vector>

class CModem;

class CModemFinder {
public:
    enum class Driver { None, Huawei, HuaweiCDMA, Zte };
    struct DriverChoice {
        Driver driver;
        const wchar_t* logText;
    };

    // The driver for the modem found, owned by the caller, or null (the reason is in the log). Null
    // with nothing more logged when the program is asked to stop during the search.
    CModem* CreateModem();
    // Fills m_portNames and m_descriptions from the serial-port device list.
    void EnumeratePorts();
    // Logs the device list and probes every port with a known control-port description; the last
    // port that answered decides m_foundIndex and the two values. True when any port matched. A stop
    // request ends it before the next port.
    bool FindModem(std::wstring& manufacturer, std::wstring& model);

    // The choice by manufacturer (trimmed, compared in lower case) and model (as reported).
    static DriverChoice ChooseDriver(bool portMatched, const std::wstring& manufacturer,
                                     const std::wstring& model);

    std::vector<std::wstring> m_portNames;
    std::vector<std::wstring> m_descriptions;  // same index as m_portNames; "" when unreadable
    int m_foundIndex = -1;
};
