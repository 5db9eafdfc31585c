#include "ras/detail/StartedPppd.h"

#include <signal.h>

#include <array>
#include <atomic>

#include "ras/RasBackend.h"

namespace tovisk::ras {
namespace {

// One dial at a time is the usual case; a few more slots cover dials whose pppd is still ending.
std::array<std::atomic<pid_t>, 8> g_started{};

}  // namespace

namespace detail {

void NoteStartedPppd(pid_t pid) {
    for (std::atomic<pid_t>& slot : g_started) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid)) {
            return;
        }
    }
}

void NoteEndingPppd(pid_t pid) {
    for (std::atomic<pid_t>& slot : g_started) {
        pid_t expected = pid;
        slot.compare_exchange_strong(expected, 0);
    }
}

}  // namespace detail

void HangUpStartedPppdAtOnce() {
    for (std::atomic<pid_t>& slot : g_started) {
        if (const pid_t pid = slot.exchange(0); pid > 0) {
            kill(pid, SIGTERM);
        }
    }
}

}  // namespace tovisk::ras
