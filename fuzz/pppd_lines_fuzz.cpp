// pppd's output parser over arbitrary output, and the error a dial ends with, for every way pppd
// can end after that output.
//
// Input: pppd's output; each line goes to the parser as the backend reads it, and the outcome
// gathers the first failure explained and whether the link came up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "SplitInput.h"
#include "ras/PppdLine.h"
#include "ras/PppdOutcome.h"

namespace {

using tovisk::ras::PppdEvent;
using tovisk::ras::PppdOutcome;

// Exit statuses as waitpid reports them, and the signals that can end a process.
constexpr int kLastExitStatus = 255;
constexpr int kLastSignal = 64;

bool IsKnownState(RASCONNSTATE state) {
    return (state >= RASCS_OpenPort && state <= RASCS_Authenticated) || state == RASCS_RetryAuthentication ||
           state == RASCS_Connected || state == RASCS_Disconnected;
}

void CheckEvent(const PppdEvent& event) {
    if (event.progress) {
        Require(IsKnownState(*event.progress), "progress is a dial-up state");
    }
    // The name ends up in a /sys path: nothing in it may leave the interface's folder.
    const std::string& name = event.interfaceName;
    Require(name.size() <= 15, "interface name fits the kernel's limit");
    Require(name.find('/') == std::string::npos, "interface name has no path separator");
    Require(name.empty() || name.front() != '.', "interface name is no dot entry");
}

void CheckOutcome(const PppdOutcome& outcome) {
    const DWORD error = tovisk::ras::ErrorForPppdOutcome(outcome);
    const bool clean = outcome.exitStatus == 0 && outcome.wasConnected && outcome.reason == 0;
    Require((error == 0) == clean, "only a link that was up and ended cleanly ends without error");
    Require(outcome.reason == 0 || error == outcome.reason, "the explained failure is the error");
}

void CheckEveryEnd(PppdOutcome outcome) {
    for (int status = 0; status <= kLastExitStatus; ++status) {
        outcome.exitStatus = status;
        outcome.signal = 0;
        CheckOutcome(outcome);
    }
    // A signal, or a status that was lost, leaves no exit status.
    outcome.exitStatus = -1;
    for (int signal = 0; signal <= kLastSignal; ++signal) {
        outcome.signal = signal;
        CheckOutcome(outcome);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PppdOutcome outcome;
    for (const std::string_view line :
         SplitAt(std::string_view(reinterpret_cast<const char*>(data), size), '\n')) {
        const PppdEvent event = tovisk::ras::ParsePppdLine(line);
        CheckEvent(event);
        // Output from a pseudo-terminal ends its lines in CR LF.
        Require(tovisk::ras::ParsePppdLine(std::string(line) + "\r") == event,
                "a CR at the line end changes nothing");
        if (outcome.reason == 0) {
            outcome.reason = event.failure;
        }
        outcome.wasConnected = outcome.wasConnected || event.progress == RASCS_Connected;
    }
    CheckEveryEnd(outcome);
    return 0;
}
