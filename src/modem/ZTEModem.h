// The driver for ZTE sticks. ZTE firmware reports its network state only when asked, so the
// connection monitor runs and Poll asks for it once a period.
#pragma once

#include "modem/Modem.h"

class CZTEModem : public CModem {
public:
    explicit CZTEModem(std::wstring portName);

    int Initialize(CWnd* owner) override;
    void Poll() override;
    void ParseLine(const char* line) override;
};
