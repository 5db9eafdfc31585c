// Which dial-up backend serves the Ras* calls: pppd by default; the program (from its settings),
// the demo and tests choose, before or between dials. Handles stay with the backend that made
// them, so a connection outlives a later choice.
#pragma once

#include <string>

namespace tovisk::ras {

enum class BackendKind { Pppd, Simulated };

void SelectBackend(BackendKind kind);
BackendKind SelectedBackend();

// The folder of pppd's peer files, the phonebook; empty (the default) for /etc/ppp/peers.
void SetPeersFolder(std::string folder);
// The pppd program that dials; empty (the default) for /usr/sbin/pppd.
void SetPppdProgram(std::string program);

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
