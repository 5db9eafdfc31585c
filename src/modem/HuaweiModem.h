// The driver for Huawei GSM/UMTS sticks. Everything live (signal, network type, traffic) comes
// from the stick's own unsolicited reports, so it runs no connection monitor and never polls.
#pragma once

#include "modem/Modem.h"

class CHuaweiModem : public CModem {
public:
    explicit CHuaweiModem(std::wstring portName);

    int Initialize(CWnd* owner) override;
    void ParseLine(const char* line) override;
};
