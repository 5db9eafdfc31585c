// The SIM's network, for the new-profile assistant: once the SIM is ready the driver asks its IMSI
// (AT+CIMI) and the length of its MNC (EF_AD through AT+CRSM), one command at a time in the queue
// as every other. The IMSI identifies the subscriber: it is kept here for the asking window and
// never logged or shown.
#pragma once

#include <string>
#include <string_view>

#include "atlines/SimIdentityLines.h"
#include "win32/CriticalSection.h"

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
