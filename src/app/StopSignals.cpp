#include "app/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/StopRequest.h"

namespace {

// What the pipe carries: a signal came, or the reading thread is to end.
constexpr char kSignalled = 's';
constexpr char kEndWatch = 'q';

// Made once and never closed, so that a handler never writes to a descriptor that has gone.
int g_pipe[2] = {-1, -1};
std::mutex g_watchLock;
std::thread g_reader;

void OnStopSignal(int /*signal*/) {
    const int saved = errno;
    // Non-blocking: with the pipe full a stop is pending already, and the byte is not needed.
    (void)write(g_pipe[1], &kSignalled, 1);
    errno = saved;
}

bool MakePipe() {
    if (g_pipe[0] >= 0) {
        return true;
    }
    if (pipe2(g_pipe, O_CLOEXEC) != 0) {
        return false;
    }
    // Only the handler's end: the reading thread blocks on its end until a byte comes.
    fcntl(g_pipe[1], F_SETFL, fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    return true;
}

// Waits as long as the program runs; EndStopSignalWatch's byte is the way out.
char NextByte() {
    char byte = 0;
    for (;;) {
        const ssize_t count = read(g_pipe[0], &byte, 1);
        if (count == 1) {
            return byte;
        }
        if (count == 0 || errno != EINTR) {
            return kEndWatch;
        }
    }
}

void ReadStopSignals() {
    for (char byte = NextByte(); byte != kEndWatch; byte = NextByte()) {
        RequestStop();
    }
}

}  // namespace

bool StartStopSignalWatch() {
    std::lock_guard hold(g_watchLock);
    if (g_reader.joinable()) {
        return true;
    }
    if (!MakePipe()) {
        return false;
    }
    try {
        g_reader = std::thread(ReadStopSignals);
    } catch (const std::system_error&) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the program's own waits do not expect EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return true;
}

void EndStopSignalWatch() {
    std::lock_guard hold(g_watchLock);
    if (!g_reader.joinable()) {
        return;
    }
    (void)write(g_pipe[1], &kEndWatch, 1);
    g_reader.join();
}
