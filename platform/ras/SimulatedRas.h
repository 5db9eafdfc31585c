// Settings of the simulated dial-up service, for tests and the demo. A dial walks through
// DialStates(), waiting the state's delay before reporting each; byte counters grow while connected.
// Settings apply to dials started after the change, except the hang-up refusal and the counters,
// which apply at once. Every call is safe from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ras/Ras.h"

namespace tovisk::ras::sim {

// Back to the defaults: the default entries, 200 ms before each state, no injected failure, 4 KB/s
// sent and 24 KB/s received, no link observer. Connections already made are left alone.
void Reset();

void SetEntries(std::vector<std::wstring> names);
// The entries that Reset goes back to ("Demo Internet" unless set), and the entries from now on.
void SetDefaultEntries(std::vector<std::wstring> names);

// The order in which a dial reports its states, ending with RASCS_Connected.
const std::vector<RASCONNSTATE>& DialStates();

void SetStateDelay(DWORD milliseconds);
void SetStateDelay(RASCONNSTATE state, DWORD milliseconds);

// A dial reports `state` with `error` and goes no further; false (and no change) for a state that
// DialStates() does not hold. Error 0 removes the failure.
bool FailAt(RASCONNSTATE state, DWORD error);
// RasDialW returns `error` at once (0: it dials).
void RefuseDial(DWORD error);
// RasHangUpW returns `error` and changes nothing (0: it hangs up).
void FailHangUp(DWORD error);

void SetByteRates(DWORD sentPerSecond, DWORD receivedPerSecond);

// One statistics read: an error code, or (error 0) the figures it returns.
struct Sample {
    DWORD error = 0;
    ULONGLONG bytesSent = 0;
    ULONGLONG bytesReceived = 0;
    DWORD connectDurationMs = 0;
};
// Each statistics read takes the next sample; the last one stays. An empty script goes back to
// counters that grow at the byte rates.
void ScriptStatistics(std::vector<Sample> samples);

// Every connected link ends by itself: its notifier is told RASCS_Disconnected with `error`.
void DropConnections(DWORD error);

// Told of each link as it comes up (true, once RASCS_Connected has been reported) and as it goes
// down again (false: hung up or dropped), on the thread where that happens: what a simulated modem
// follows to run its data call with the link. It must not call into the service. Empty for none.
using LinkObserver = std::function<void(bool up)>;
void SetLinkObserver(LinkObserver observer);

}  // namespace tovisk::ras::sim
