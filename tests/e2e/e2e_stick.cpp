// tovisk-e2e-stick: a simulated stick that a test can make fail the ways a USB stick fails while the
// program has it open. It prints the port path, then serves until SIGTERM, SIGINT or SIGHUP, and
// then prints "sent <PDU>" for each message the program sent through it.
//   SIGUSR1  the --deliver message arrives: stored in the SIM and announced with +CMTI
//   SIGUSR2  the stick is pulled out: its pseudo-terminal closes
//
//   tovisk-e2e-stick [--dialect huawei|ec169|zte] [--quiet] [--hang-after N] [--pin PIN]
//                    [--stored SM|ME PDU]... [--deliver PDU]
// --quiet: no signal, mode or service reports of its own, only answers (an idle stick).
// --hang-after N: the stick hangs (answers and reports nothing) once it has received N commands
// (2: right after the probe's ATZ and ATI, so that the driver finds it and then never hears from it).
// --pin PIN: the SIM asks for this PIN at power-on and registers only once it has it.
// --stored: a received message in a store at power-on; --deliver: the one SIGUSR1 brings.
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "modemsim/Simulator.h"

namespace {

struct Arguments {
    modemsim::Options options;
    int hangAfter = 0;    // 0: never
    std::string deliver;  // the PDU SIGUSR1 delivers; empty: none
};

bool IsStore(std::string_view name) {
    return name == "SM" || name == "ME";
}

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
    modemsim::Options& options = arguments.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quiet") {
            options.unsolicitedIntervalMs = 0;
        } else if (arg == "--hang-after" && i + 1 < argc) {
            arguments.hangAfter = std::atoi(argv[++i]);
            if (arguments.hangAfter <= 0) {
                return false;
            }
        } else if (arg == "--pin" && i + 1 < argc) {
            options.simPin = argv[++i];
        } else if (arg == "--stored" && i + 2 < argc && IsStore(argv[i + 1])) {
            options.storedMessages.push_back({argv[i + 1], argv[i + 2]});
            i += 2;
        } else if (arg == "--deliver" && i + 1 < argc) {
            arguments.deliver = argv[++i];
        } else if (arg == "--dialect" && i + 1 < argc) {
            const std::string_view name = argv[++i];
            if (name == "huawei") {
                options.dialect = modemsim::Dialect::HuaweiE;
            } else if (name == "ec169") {
                options.dialect = modemsim::Dialect::HuaweiEC169;
            } else if (name == "zte") {
                options.dialect = modemsim::Dialect::Zte;
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Serves the signals until an ending one comes.
void Serve(int signals, modemsim::Simulator& stick, const std::string& deliver) {
    for (;;) {
        signalfd_siginfo info{};
        if (read(signals, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
            continue;  // EINTR
        }
        if (info.ssi_signo == SIGUSR2) {
            stick.Unplug();
        } else if (info.ssi_signo == SIGUSR1) {
            if (!deliver.empty()) {
                stick.DeliverMessage("SM", deliver);
            }
        } else {
            return;
        }
    }
}

}  // namespace

// Makes the stick hang once it has heard `count` commands; the waits are short so that the end
// of the program is never held up for long.
void HangAfter(modemsim::Simulator& stick, int count, const std::atomic<bool>& ending) {
    while (!ending) {
        if (stick.WaitForCommands(static_cast<std::size_t>(count), 200)) {
            stick.SetSilent(true);
            return;
        }
    }
}

int main(int argc, char** argv) {
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::fputs(
            "usage: tovisk-e2e-stick [--dialect huawei|ec169|zte] [--quiet] [--hang-after N] [--pin PIN]"
            " [--stored SM|ME PDU]... [--deliver PDU]\n",
            stderr);
        return 2;
    }
    // Blocked before the simulator's threads start, so that only the descriptor takes them.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) {
        sigaddset(&handled, signal);
    }
    pthread_sigmask(SIG_BLOCK, &handled, nullptr);
    const int signals = signalfd(-1, &handled, SFD_CLOEXEC);
    if (signals < 0) {
        std::perror("tovisk-e2e-stick: signalfd");
        return 1;
    }

    modemsim::Simulator stick(arguments.options);
    if (!stick.Start()) {
        return 1;
    }
    std::atomic<bool> ending{false};
    std::thread hang;
    if (arguments.hangAfter > 0) {
        hang = std::thread(HangAfter, std::ref(stick), arguments.hangAfter, std::cref(ending));
    }
    std::printf("%s\n", stick.PortPath().c_str());
    std::fflush(stdout);
    Serve(signals, stick, arguments.deliver);
    ending = true;
    if (hang.joinable()) {
        hang.join();
    }
    for (const std::string& pdu : stick.SentMessages()) {
        std::printf("sent %s\n", pdu.c_str());
    }
    std::fflush(stdout);
    close(signals);
    return 0;
}
