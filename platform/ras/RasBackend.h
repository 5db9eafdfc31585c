// Which dial-up backend serves the Ras* calls. TOVISK_DIALUP chooses it at first use ("pppd", the
// default, or "sim"); tests and the demo may choose in code instead, before or between dials.
// Handles stay with the backend that made them, so a connection outlives a later choice.
#pragma once

namespace tovisk::ras {

enum class BackendKind { Pppd, Simulated };

void SelectBackend(BackendKind kind);
BackendKind SelectedBackend();

}  // namespace tovisk::ras
