#include "ras/PppdOutcome.h"

#include <algorithm>
#include <array>

namespace tovisk::ras {

namespace {

struct ExitMapping {
    int status;
    DWORD error;
};
// pppd's exit statuses that the service's numbering has a word for; the others keep their number
// (ERROR_PPPD_EXIT_BASE + status).
constexpr std::array kExitMappings{
    ExitMapping{5, ERROR_USER_DISCONNECTION}, ExitMapping{6, ERROR_PORT_NOT_AVAILABLE},
    ExitMapping{10, ERROR_PPP_TIMEOUT},       ExitMapping{12, ERROR_IDLE_DISCONNECTED},
    ExitMapping{16, ERROR_DISCONNECTION},     ExitMapping{19, ERROR_AUTHENTICATION_FAILURE},
};

}  // namespace

DWORD ErrorForPppdOutcome(const PppdOutcome& outcome) {
    if (outcome.exitStatus == 0) {
        // pppd exits 0 once a network protocol has come up and the link then ended normally.
        if (outcome.reason != 0 || outcome.wasConnected) {
            return outcome.reason;
        }
        return ERROR_PPPD_EXIT_BASE;
    }
    // The line that explained the failure is more precise than the status: exit 8 only says the
    // connect script failed, chat's line says why.
    if (outcome.reason != 0) {
        return outcome.reason;
    }
    if (outcome.signal > 0) {
        return ERROR_PPPD_SIGNAL_BASE + static_cast<DWORD>(outcome.signal);
    }
    if (outcome.exitStatus < 0) {
        return ERROR_PPPD_STATUS_LOST;
    }
    const auto* found =
        std::find_if(kExitMappings.begin(), kExitMappings.end(),
                     [&outcome](const ExitMapping& entry) { return entry.status == outcome.exitStatus; });
    return found == kExitMappings.end() ? ERROR_PPPD_EXIT_BASE + static_cast<DWORD>(outcome.exitStatus)
                                        : found->error;
}

}  // namespace tovisk::ras
