// tovisk-modemsim: a simulated USB modem on a pseudo-terminal for the demo and for manual tests.
// Prints the port path on stdout and serves until SIGINT, SIGTERM or SIGHUP, or until stdin is
// closed when stdin is a pipe, a socket or a terminal (a launcher holding the pipe ends the simulator
// by exiting).
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "modemsim/Simulator.h"

namespace {

constexpr const char* kUsage =
    "usage: tovisk-modemsim --dialect huawei|ec169|zte [--delay MS] [--split] [--data-call]\n"
    "  --dialect   the stick to simulate: Huawei E-series, Huawei EC169 or ZTE\n"
    "  --delay     pause before each answer, in milliseconds (0 to 60000)\n"
    "  --split     write every answer line in two pieces\n"
    "  --data-call report traffic as during a data call from the start\n";

struct Arguments {
    modemsim::Options options;
    bool dataCall = false;
};

std::optional<modemsim::Dialect> ParseDialect(std::string_view name) {
    if (name == "huawei") {
        return modemsim::Dialect::HuaweiE;
    }
    if (name == "ec169") {
        return modemsim::Dialect::HuaweiEC169;
    }
    if (name == "zte") {
        return modemsim::Dialect::Zte;
    }
    return std::nullopt;
}

std::optional<int> ParseDelay(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > 60000) {
        return std::nullopt;
    }
    return value;
}

// The arguments, or nullopt after printing what is wrong with them.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments arguments;
    bool haveDialect = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--dialect" && value) {
            const auto dialect = ParseDialect(value);
            if (!dialect) {
                std::fprintf(stderr, "tovisk-modemsim: unknown dialect \"%s\"\n", value);
                return std::nullopt;
            }
            arguments.options.dialect = *dialect;
            haveDialect = true;
            ++i;
        } else if (arg == "--delay" && value) {
            const auto delay = ParseDelay(value);
            if (!delay) {
                std::fprintf(stderr, "tovisk-modemsim: the delay \"%s\" is no number of 0 to 60000 ms\n",
                             value);
                return std::nullopt;
            }
            arguments.options.answerDelayMs = *delay;
            ++i;
        } else if (arg == "--split") {
            arguments.options.splitLines = true;
        } else if (arg == "--data-call") {
            arguments.dataCall = true;
        } else {
            std::fprintf(stderr, "tovisk-modemsim: unexpected argument \"%s\"\n", argv[i]);
            return std::nullopt;
        }
    }
    if (!haveDialect) {
        std::fprintf(stderr, "tovisk-modemsim: --dialect is required\n");
        return std::nullopt;
    }
    return arguments;
}

// Whether stdin closing is a signal to end: not for /dev/null or a file, which read as closed at once.
bool WatchStdin() {
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0) {
        return false;
    }
    return isatty(STDIN_FILENO) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

// Blocks until SIGINT, SIGTERM or the end of stdin.
void WaitForEnd(int signals, bool watchStdin) {
    pollfd fds[2] = {{signals, POLLIN, 0}, {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            continue;  // EINTR: the signals of interest are blocked, so this is some other one
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents != 0) {
            char buffer[256];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                return;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const auto arguments = ParseArguments(argc, argv);
    if (!arguments) {
        std::fputs(kUsage, stderr);
        return 2;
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
