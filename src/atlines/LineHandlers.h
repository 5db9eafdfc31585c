// The drivers' line handlers: each reads the tokens of one modem line and collects the
// notifications it means. Plain functions over text, so they are tested with tables of real lines;
// the drivers pick them through their dispatch tables (DriverTables.h).
#pragma once

#include <string_view>

#include "atlines/AtTokens.h"
#include "atlines/StatusNotices.h"

using LineHandler = void (*)(const AtTokens& tokens, StatusNotices& out);

// The single-field family: one token, sent as text exactly as cut (quotes and the blank after the
// colon included; the window trims), or posted as a decimal number. A missing token sends nothing.
template <int Token, UINT Code>
void SendToken(const AtTokens& tokens, StatusNotices& out) {
    if (const char* token = tokens.Token(Token)) {
        out.SendText(Code, token);
    }
}

template <int Token, UINT Code>
void PostDecimal(const AtTokens& tokens, StatusNotices& out) {
    if (const char* token = tokens.Token(Token)) {
        out.Post(Code, ParseNumber(token, 10));
    }
}

inline constexpr LineHandler OnOperator = &SendToken<4, MS_OPERATOR>;  // +COPS: mode,format,"name"[,act]
inline constexpr LineHandler OnManufacturer = &SendToken<2, MS_MANUFACTURER>;
inline constexpr LineHandler OnModel = &SendToken<2, MS_MODEL>;
inline constexpr LineHandler OnImei = &SendToken<2, MS_IMEI>;
inline constexpr LineHandler OnRevision = &SendToken<2, MS_FIRMWARE>;
inline constexpr LineHandler OnHardwareVersion = &SendToken<2, MS_HARDWARE>;
inline constexpr LineHandler OnSignalQuality = &PostDecimal<2, MS_SIGNAL>;  // +CSQ: rssi,ber
inline constexpr LineHandler OnRssi = &PostDecimal<2, MS_SIGNAL>;
inline constexpr LineHandler OnSystemMode = &PostDecimal<3, MS_NETWORK_TYPE>;  // ^MODE: sys_mode,sub_mode

// Lines the drivers recognise and deliberately leave alone (+COPN: operator lists).
void OnOperatorList(const AtTokens& tokens, StatusNotices& out);

// ^DSFLOWRPT: seconds, upload rate, download rate, bytes sent, bytes received (hexadecimal), posted
// as duration, the two rates, then uploaded before downloaded; a missing field ends the report. The
// totals are posted whole, the other three held to 32 bits.
void OnFlowReport(const AtTokens& tokens, StatusNotices& out);

// +CGDCONT: the access point name of context 1; other contexts, and a context 1 line without one,
// send nothing.
void OnPdpContext(const AtTokens& tokens, StatusNotices& out);
// The ZTE form: context 1 without an access point name sends a null text, an empty name.
void OnZtePdpContext(const AtTokens& tokens, StatusNotices& out);

// A setting as the preference handlers compare it: blanks trimmed, then cut to the width of the
// field the modem documents; empty when the token is missing.
std::string_view SettingField(const AtTokens& tokens, int number, std::size_t width);

// ^SYSCFG: mode, acquisition order, band: sends the mode preference, then the band preference.
void OnSystemConfig(const AtTokens& tokens, StatusNotices& out);
// +ZSNT: mode, selection, preferred acquisition: sends the mode preference only.
void OnZteSystemConfig(const AtTokens& tokens, StatusNotices& out);
// +ZPAS: the network state as text, posted as a network type.
void OnZteSystemMode(const AtTokens& tokens, StatusNotices& out);

// Huawei's CDMA firmware writes the command name in front of some ATI values
// ("Manufacturer: +GMI:HUAWEI INCORPORATED"): the value is then the token after it. Null when the
// line has no value.
const char* IdentityValue(const AtTokens& tokens, std::string_view commandName);
void OnCdmaManufacturer(const AtTokens& tokens, StatusNotices& out);
void OnCdmaRevision(const AtTokens& tokens, StatusNotices& out);
