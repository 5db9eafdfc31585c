// What each maker's firmware says, as the drivers read it: the prefixes each reads, matched by the
// first one a line contains in table order, and where it tells the PIN attempts left. The EC169
// reads no flow report (its traffic comes from the connection monitor); the ZTE driver reads its
// network type from +ZPAS and its mode preference from +ZSNT and knows none of Huawei's ^ answers,
// so it also asks the PIN attempts left in its own way.
#pragma once

#include "atlines/LineDispatch.h"
#include "atlines/SimLines.h"

// clang-format off
inline constexpr LineRule kHuaweiLines[] = {
    {"^DSFLOWRPT:",   OnFlowReport},
    {"^MODE:",        OnSystemMode},
    {"Manufacturer:", OnManufacturer},
    {"^RSSI:",        OnRssi},
    {"Model:",        OnModel},
    {"Revision:",     OnRevision},
    {"IMEI:",         OnImei},
    {"+CSQ:",         OnSignalQuality},
    {"+CGDCONT:",     OnPdpContext},
    {"+COPS:",        OnOperator},
    {"+COPN:",        OnOperatorList},
    {"^HWVER:",       OnHardwareVersion},
    {"^SYSCFG:",      OnSystemConfig},
};

inline constexpr LineRule kHuaweiCdmaLines[] = {
    {"^MODE:",        OnSystemMode},
    {"Manufacturer:", OnCdmaManufacturer},
    {"^RSSI:",        OnRssi},
    {"Model:",        OnModel},
    {"Revision:",     OnCdmaRevision},
    {"IMEI:",         OnImei},
    {"+CSQ:",         OnSignalQuality},
    {"+CGDCONT:",     OnPdpContext},
    {"+COPS:",        OnOperator},
    {"+COPN:",        OnOperatorList},
    {"^HWVER:",       OnHardwareVersion},
    {"^SYSCFG:",      OnSystemConfig},
};

inline constexpr LineRule kZteLines[] = {
    {"^DSFLOWRPT:",   OnFlowReport},
    {"+ZPAS:",        OnZteSystemMode},
    {"Manufacturer:", OnManufacturer},
    {"^RSSI:",        OnRssi},
    {"Model:",        OnModel},
    {"Revision:",     OnRevision},
    {"IMEI:",         OnImei},
    {"+CSQ:",         OnSignalQuality},
    {"+CGDCONT:",     OnZtePdpContext},
    {"+COPS:",        OnOperator},
    {"+COPN:",        OnOperatorList},
    {"+ZSNT:",        OnZteSystemConfig},
};
// clang-format on

inline constexpr PinAttemptsDialect kHuaweiPinAttempts{"AT^CPIN?\r\n", "^CPIN:", HuaweiPinAttempts};
inline constexpr PinAttemptsDialect kZtePinAttempts{"AT+ZPINPUK=?\r\n", "+ZPINPUK:", ZtePinAttempts};
