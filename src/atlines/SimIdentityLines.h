// The SIM's answers that tell its network: the IMSI (AT+CIMI) and the MNC's length (EF_AD, read
// with AT+CRSM). Plain functions over a line, tested with tables of real answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kImsiQuery = "AT+CIMI\r\n";
// READ BINARY of EF_AD (file 6FAD, 28589), its first four bytes.
inline constexpr std::string_view kMncLengthQuery = "AT+CRSM=176,28589,0,0,4\r\n";
// Its answer's prefix.
inline constexpr std::string_view kSimAccessPrefix = "+CRSM:";

// The IMSI in an AT+CIMI answer: a line of 6 to 15 digits and nothing else.
std::optional<std::string> ImsiFromLine(std::string_view line);

// The MNC's length (2 or 3) from the answer to the EF_AD read, `+CRSM: 144,0,"00000002"`: the low
// half of the fourth byte. Nothing for a refused read or a length the SIM does not give.
std::optional<int> MncLengthFromEfAd(std::string_view line);
