// The commands that set the modem's network preferences from the main window: mode and band in
// one "AT^SYSCFG=" command, and the access point name of context 1 in one "AT+CGDCONT=" command.
// Both only queue; the modem's answer merely completes the command.
#pragma once

#include <cstddef>
#include <string>

class CModem;

// What the window shows and logs when SendApn refuses a name.
inline constexpr wchar_t kInvalidApnText[] = L"Invalid access point name";
inline constexpr wchar_t kInvalidApnLog[] = L"Error : Invalid access point name\n";

// The longest name that fits the 127 characters the command may have.
inline constexpr std::size_t kMaxApnLength = 105;

// `mode` indexes the mode preferences, `band` the band preferences (status_codes.h). 1 when the
// command was queued; 0, and nothing queued, without a driver or for an index outside its list,
// which would leave a command without its line end that the modem never answers.
int SendNetworkPreference(CModem* driver, int mode, int band);

// A name the command can carry unchanged: printable 7-bit ASCII without double quotes, at most
// kMaxApnLength characters. Anything else could end the quoted value early or the command itself.
bool IsValidApn(const std::wstring& apn);

// 1 when the command was queued; 0, and nothing queued, without a driver, for an empty name, or for
// a name that IsValidApn refuses.
int SendApn(CModem* driver, const std::wstring& apn);
