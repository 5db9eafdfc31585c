// Runs the profile writer (pkexec and the helper) with the request on its standard input, and
// keeps what it says. Bounded: the run ends when asked to, or when the time is up.
#pragma once

#include <string>
#include <vector>

namespace tovisk::profiles {

struct HelperOutcome {
    // The helper's exit status; -1 when it could not start, was stopped or ran out of time.
    int exitCode = -1;
    std::string message;  // its output and errors, trimmed; or why it did not run to its end
};

// Ends the child (SIGTERM, then SIGKILL) when `stopFd` becomes readable or after `timeoutMs`.
HelperOutcome RunHelper(const std::vector<std::string>& command, const std::string& input, int stopFd,
                        int timeoutMs);

}  // namespace tovisk::profiles
