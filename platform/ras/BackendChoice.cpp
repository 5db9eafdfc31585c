/*
 * Keeps one process-wide backend choice, Pppd until SelectBackend changes it; CurrentBackend reads
 * it afresh on each call, so a switch affects only later lookups.
 */
#include <atomic>

#include "ras/RasBackend.h"
#include "ras/detail/Backend.h"

namespace tovisk::ras {

namespace {

std::atomic<BackendKind> g_kind{BackendKind::Pppd};

}  // namespace

void SelectBackend(BackendKind kind) {
    g_kind = kind;
}

BackendKind SelectedBackend() {
    return g_kind;
}

}  // namespace tovisk::ras

namespace tovisk::ras::detail {

Backend& CurrentBackend() {
    return SelectedBackend() == BackendKind::Simulated ? SimulatedBackend() : PppdBackend();
}

}  // namespace tovisk::ras::detail
