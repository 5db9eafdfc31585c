// The driver for Huawei's CDMA sticks (the EC169). Same dialect as the GSM sticks, but the firmware
// sends no traffic reports: the connection monitor samples the dial-up statistics instead.
#pragma once

#include "modem/Modem.h"

class CHuaweiCDMAModem : public CModem {
public:
    explicit CHuaweiCDMAModem(std::wstring portName);

    int Initialize(CWnd* owner) override;
    void ParseLine(const char* line) override;
};
