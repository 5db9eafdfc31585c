// Which dial-up backend serves the Ras* calls. TOVISK_DIALUP chooses it at first use ("pppd", the
// default, or "sim"); tests and the demo may choose in code instead, before or between dials.
// Handles stay with the backend that made them, so a connection outlives a later choice.
#pragma once

namespace tovisk::ras {

enum class BackendKind { Pppd, Simulated };

void SelectBackend(BackendKind kind);
BackendKind SelectedBackend();

// Ends the layer's own threads, which read pppd's output, walk the simulated dials and call the
// notifiers, waiting for the work under way (a fraction of a second). The program calls it as it
// exits, before its static objects go. Connections are left as they are: a pppd that is dialing or
// connected keeps running, as a connection may outlive the program. Afterwards no notifier is
// called again and no dial moves on; the other calls still answer.
void Shutdown();

// For a stop that cannot wait for the layer's threads: SIGTERM to every pppd this program started
// that is still running, taking no lock. Nothing is reported or reaped.
void HangUpStartedPppdAtOnce();

}  // namespace tovisk::ras
