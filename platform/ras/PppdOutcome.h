// The error code a finished pppd leaves a dial with: from how it ended and from the last output
// line that explained a failure. Pure.
#pragma once

#include "ras/Ras.h"

namespace tovisk::ras {

struct PppdOutcome {
    // The exit status, or -1 when a signal ended pppd or its status was lost.
    int exitStatus = -1;
    // The signal that ended it, 0 when none did.
    int signal = 0;
    // RASCS_Connected had been reached.
    bool wasConnected = false;
    // The failure the output explained first (ParsePppdLine), 0 when none.
    DWORD reason = 0;
};

// 0 only for a link that was up and ended cleanly without a reason.
DWORD ErrorForPppdOutcome(const PppdOutcome& outcome);

}  // namespace tovisk::ras
