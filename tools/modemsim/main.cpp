// tovisk-modemsim: a simulated USB modem on a pseudo-terminal for the demo and for manual tests.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "modemsim/ProgramArguments.h"
#include "modemsim/Simulator.h"

namespace {

// Whether the end of stdin ends the simulator: not for /dev/null or a file, which read as ended at
// once (a script that starts the program in the background hands it /dev/null).
bool WatchStdin() {
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0) {
        return false;
    }
    return isatty(STDIN_FILENO) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

// Blocks until one of the blocked ending signals arrives or stdin ends.
void WaitForEnd(int signals, bool watchStdin) {
    pollfd fds[2] = {{signals, POLLIN, 0}, {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            continue;  // EINTR from a signal that is not one of ours
        }
        if (fds[0].revents != 0) {
            return;
        }
        char buffer[256];
        if (fds[1].revents != 0 && read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto arguments =
        modemsim::ParseProgramArguments(std::vector<std::string_view>(argv + 1, argv + argc), error);
    if (!arguments) {
        std::fprintf(stderr, "tovisk-modemsim: %s\n%s", error.c_str(), modemsim::kProgramUsage);
        return 2;
    }
    if (arguments->help) {
        std::fputs(modemsim::kProgramUsage, stdout);
        return 0;
    }
    // Blocked before the serving thread starts, so that it inherits the mask and the signals are
    // taken only through the signal descriptor.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    const int signals = signalfd(-1, &ending, SFD_CLOEXEC);
    if (signals < 0) {
        std::perror("tovisk-modemsim: signalfd");
        return 1;
    }

    modemsim::Simulator simulator(arguments->options);
    if (!simulator.Start()) {
        return 1;
    }
    simulator.SetDataCallUp(arguments->dataCall);
    std::printf("%s\n", simulator.PortPath().c_str());
    std::fflush(stdout);
    WaitForEnd(signals, WatchStdin());
    close(signals);
    return 0;
}
