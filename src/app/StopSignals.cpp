#include "app/StopSignals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/Log.h"
#include "base/StopRequest.h"
#include "ras/RasBackend.h"

namespace {

std::mutex g_watchLock;
std::thread g_reader;
int g_signals = -1;  // the signalfd of the two signals
int g_end = -1;      // an eventfd: the reading thread is to end

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

void CloseDescriptors() {
    for (int* fd : {&g_signals, &g_end}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

// How long an asked stop may take before the watch ends the program itself: a closing program
// takes well under a second, so a stop still under way after this is stuck (a thread in a system
// call that never returns), and a person's second Ctrl+C says the same at once.
constexpr auto kStopGrace = std::chrono::seconds(5);
// How long the watch tries the log's locks, which a stuck thread may hold, before it writes anyway.
constexpr auto kLogLockBound = std::chrono::milliseconds(500);

// The program's threads cannot be trusted to end: hang up what would outlive the process, leave the
// log's last line, and end without running anything more of the program.
[[noreturn]] void EndAtOnce() {
    tovisk::ras::HangUpStartedPppdAtOnce();
    CLog::WriteAtOnce("Info : Application Shutting down\n", kLogLockBound);
    _exit(1);
}

int MillisecondsUntil(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits as long as the program runs; EndStopSignalWatch's event is the way out. After the first
// signal it waits at most kStopGrace for that.
void ReadStopSignals() {
    bool stopping = false;
    std::chrono::steady_clock::time_point giveUp;
    for (;;) {
        pollfd watched[] = {{g_signals, POLLIN, 0}, {g_end, POLLIN, 0}};
        const int ready = poll(watched, 2, stopping ? MillisecondsUntil(giveUp) : -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (ready == 0) {
            EndAtOnce();
        }
        // A signal that came before the end is still a stop request.
        signalfd_siginfo received{};
        if (watched[0].revents != 0 &&
            read(g_signals, &received, sizeof received) == static_cast<ssize_t>(sizeof received)) {
            if (stopping) {
                EndAtOnce();
            }
            stopping = true;
            giveUp = std::chrono::steady_clock::now() + kStopGrace;
            RequestStop();
        }
        if (watched[1].revents != 0) {
            return;
        }
    }
}

}  // namespace

bool StartStopSignalWatch() {
    std::lock_guard hold(g_watchLock);
    if (g_reader.joinable()) {
        return true;
    }
    const sigset_t signals = StopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    g_signals = signalfd(-1, &signals, SFD_CLOEXEC);
    g_end = eventfd(0, EFD_CLOEXEC);
    if (g_signals >= 0 && g_end >= 0) {
        try {
            g_reader = std::thread(ReadStopSignals);
            return true;
        } catch (const std::system_error&) {
        }
    }
    CloseDescriptors();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return false;
}

void EndStopSignalWatch() {
    std::lock_guard hold(g_watchLock);
    if (!g_reader.joinable()) {
        return;
    }
    const std::uint64_t one = 1;
    // An eventfd's write fails only when its counter is full, which one end request never makes it.
    [[maybe_unused]] const ssize_t written = write(g_end, &one, sizeof one);
    g_reader.join();
    CloseDescriptors();
}
