// USSD strings as the stick carries them in +CUSD: 7-bit text packed into hexadecimal (many Huawei
// firmwares), or text in the character set chosen by +CSCS, UCS2 as hexadecimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the stick writes 7-bit USSD strings.
enum class UssdForm { Packed, Plain };

// The character set the USSD window asks the stick for: text comes as it is then, and the status
// lines (operator names) are read the same way.
inline constexpr char kUssdCharset[] = "IRA";
inline constexpr std::string_view kCharsetChoiceCommand = "AT+CSCS=\"IRA\"\r\n";
// The set in force, as +CSCS: "<chset>"; asked after the choice, which a stick may refuse.
inline constexpr std::string_view kCharsetQuery = "AT+CSCS?\r\n";

// The character set of a +CSCS: "<chset>" answer; nothing for the list of AT+CSCS=? or any other
// line.
std::optional<std::string> ParseCharacterSet(std::string_view line);

// The data coding scheme of every request: the default alphabet, language unspecified.
inline constexpr std::uint8_t kUssdDcs = 15;

// `charset` is what +CSCS says ("GSM", "IRA", "UCS2", "8859-1"); an unknown one reads as UTF-8.
// A packed answer that is no hexadecimal is read as plain text: firmwares that answer in plain
// text to a packed request exist. Nothing for a compressed string.
std::optional<std::wstring> DecodeUssdText(std::string_view text, std::uint8_t dcs, UssdForm form,
                                           std::string_view charset);

// A code people type: "*", "#", "+" and digits, 1 to 160 of them. Nothing else is let through,
// so that no quote, line end or Ctrl-Z can reach the command line.
bool IsUssdCode(std::wstring_view code);

// AT+CUSD=1,"<code>",15 with the code packed or plain, for a code IsUssdCode accepts. A plain code
// is written in `charset`: as UCS2 hexadecimal under "UCS2"; a code's characters are the same in
// IRA, GSM and 8859-1.
std::string UssdRequestCommand(std::wstring_view code, UssdForm form,
                               std::string_view charset = kUssdCharset);

// AT+CUSD=2: ends the session.
inline constexpr std::string_view kUssdCancelCommand = "AT+CUSD=2\r\n";
