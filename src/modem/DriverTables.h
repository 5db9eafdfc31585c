// What tells the drivers apart: their start-up scripts side by side, each with the lines it reads
// (atlines/MakerLines.h), its connection monitor and its way of asking the PIN attempts left.
#pragma once

#include <span>
#include <string_view>

#include "atlines/LineDispatch.h"
#include "atlines/MakerLines.h"
#include "modem/SimPin.h"

struct DriverProfile {
    std::wstring_view startLine;               // written to the log first thing in Initialize
    std::span<const std::string_view> script;  // queued by Initialize, in order
    LineRules lines;                           // what ParseLine dispatches on
    int monitorPeriodMs;                       // 0: no connection monitor
    PinAttemptsDialect pinAttempts;            // asked when the SIM wants its PIN
};

// clang-format off
inline constexpr std::string_view kHuaweiScript[] = {
    "ATZ\r\n",
    "AT+CSQ\r\n",
    "AT+COPS=0,0\r\n",  // automatic selection, long operator name, so +COPS? reports the name
    "AT+COPS?\r\n",
    "AT+CGDCONT?\r\n",
    "ATI\r\n",
    "AT^HWVER\r\n",
    "AT^SYSCFG?\r\n",
    kSimStateQuery,  // a SIM that wants its PIN keeps the stick from registering
};

inline constexpr std::string_view kHuaweiCdmaScript[] = {
    "ATZ\r\n",
    "ATE0\r\n",  // echo off: ATZ has just restored the profile, echo on
    "AT+CSQ\r\n",
    "AT+COPS=0,0\r\n",
    "AT+COPS?\r\n",
    "AT+CGDCONT?\r\n",
    "ATI\r\n",
    "AT^HWVER\r\n",
    "AT^SYSCFG?\r\n",
    kSimStateQuery,
};

inline constexpr std::string_view kZteScript[] = {
    "ATZ\r\n",
    "AT+ZOPRT=5\r\n",
    "AT+CSQ\r\n",
    "AT+COPS?\r\n",
    "AT+CGDCONT?\r\n",
    "ATI\r\n",
    "AT+ZSNT?\r\n",
    "AT+ZPAS?\r\n",
    kSimStateQuery,
};
// clang-format on

// Where the traffic figures come from the dial-up statistics, they are sampled once a second.
inline constexpr int kMonitorPeriodMs = 1000;

inline constexpr DriverProfile kHuaweiDriver{L"Info : Initialize Huawei modem\n", kHuaweiScript, kHuaweiLines,
                                             0, kHuaweiPinAttempts};
inline constexpr DriverProfile kHuaweiCdmaDriver{L"Info : Initialize Huawei modem\n", kHuaweiCdmaScript,
                                                 kHuaweiCdmaLines, kMonitorPeriodMs, kHuaweiPinAttempts};
inline constexpr DriverProfile kZteDriver{L"Info : Initialize ZTE modem\n", kZteScript, kZteLines,
                                          kMonitorPeriodMs, kZtePinAttempts};
// The probe modem: no script, its own parser, no monitor.
inline constexpr DriverProfile kDummyDriver{L"Info : Dummy Modem Initialize modem\n", {}, {}, 0, {}};
