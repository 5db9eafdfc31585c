// The SIM's network, for the new-profile assistant: once the SIM is ready the driver asks its IMSI
// (AT+CIMI) and the length of its MNC (EF_AD through AT+CRSM), one command at a time in the queue
// as every other. The IMSI identifies the subscriber: it is kept here for the asking window and
// never logged or shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/CriticalSection.h"

inline constexpr std::string_view kImsiQuery = "AT+CIMI\r\n";
// READ BINARY of EF_AD (file 6FAD, 28589), its first four bytes.
inline constexpr std::string_view kMncLengthQuery = "AT+CRSM=176,28589,0,0,4\r\n";

// The IMSI in an AT+CIMI answer: a line of 6 to 15 digits and nothing else.
std::optional<std::string> ImsiFromLine(std::string_view line);

// The MNC's length (2 or 3) from the answer to the EF_AD read, `+CRSM: 144,0,"00000002"`: the low
// half of the fourth byte. Nothing for a refused read or a length the SIM does not give.
std::optional<int> MncLengthFromEfAd(std::string_view line);

struct SimIdentity {
    std::string imsi;   // empty until the stick has answered
    int mncLength = 0;  // 0 when the SIM did not say
};

class CSimIdentity {
public:
    // The SIM has said it is ready: true the first time, when the driver sends both queries.
    bool OnSimReady();
    // A line the driver has read; `imsiAsked` when AT+CIMI is queued or in flight. True when the
    // line was the IMSI or the EF_AD answer, which no other handler needs.
    bool OnLine(std::string_view line, bool imsiAsked);
    SimIdentity Get() const;

private:
    mutable CCriticalSection m_lock;  // lines come on the reader thread, the window asks on its own
    bool m_asked = false;
    SimIdentity m_identity;
};
