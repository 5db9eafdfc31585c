#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "ras/RasBackend.h"
#include "ras/detail/Backend.h"

namespace tovisk::ras {

namespace {

BackendKind KindFromEnvironment() {
    const char* value = std::getenv("TOVISK_DIALUP");
    if (value == nullptr || *value == '\0' || std::string_view(value) == "pppd") {
        return BackendKind::Pppd;
    }
    if (std::string_view(value) == "sim") {
        return BackendKind::Simulated;
    }
    std::fprintf(stderr, "TOVISK_DIALUP: unknown value '%s' (use pppd or sim); using pppd\n", value);
    return BackendKind::Pppd;
}

std::once_flag g_chosen;
std::atomic<BackendKind> g_kind{BackendKind::Pppd};

void ChooseFromEnvironment() {
    std::call_once(g_chosen, [] { g_kind = KindFromEnvironment(); });
}

}  // namespace

void SelectBackend(BackendKind kind) {
    // Settles the first-use choice too, so the environment cannot override this one later.
    ChooseFromEnvironment();
    g_kind = kind;
}

BackendKind SelectedBackend() {
    ChooseFromEnvironment();
    return g_kind;
}

}  // namespace tovisk::ras

namespace tovisk::ras::detail {

Backend& CurrentBackend() {
    return SelectedBackend() == BackendKind::Simulated ? SimulatedBackend() : PppdBackend();
}

}  // namespace tovisk::ras::detail
