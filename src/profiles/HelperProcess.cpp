#include "profiles/HelperProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace tovisk::profiles {
namespace {

// The helper says one line; anything beyond this is not worth keeping.
constexpr std::size_t kMaxMessageBytes = 4096;
// How long a child that was asked to end may take before it is killed.
constexpr int kEndGraceMs = 2000;

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Waits for the child until `deadline`, ending it when it is still there then, or at once when
// `end`; its exit status, or -1 when it had to be ended.
int Reap(pid_t child, bool end, long long deadline) {
    int status = 0;
    if (!end) {
        while (NowMs() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            poll(nullptr, 0, 20);
        }
    }
    kill(child, SIGTERM);
    const long long grace = NowMs() + kEndGraceMs;
    while (NowMs() < grace) {
        if (waitpid(child, &status, WNOHANG) == child) {
            return -1;
        }
        poll(nullptr, 0, 20);
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

struct Pipes {
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    ~Pipes() {
        for (const int fd : {input[0], input[1], output[0], output[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    static void Close(int& fd) {
        close(fd);
        fd = -1;
    }
};

// Writes the request whole; a child that ends without reading it (pkexec refusing) must not take
// the caller down with SIGPIPE, whatever the program does with that signal. Such a child says why
// and exits, so a failed write needs no word of its own.
void SendRequest(int fd, const std::string& input) {
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const bool written = write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    if (!written && errno == EPIPE) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

pid_t Spawn(const std::vector<std::string>& command, Pipes& pipes) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes.input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, pipes.output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipes.output[1], 2);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

}  // namespace

HelperOutcome RunHelper(const std::vector<std::string>& command, const std::string& input, int stopFd,
                        int timeoutMs) {
    HelperOutcome outcome;
    Pipes pipes;
    if (command.empty() || pipe2(pipes.input, O_CLOEXEC) != 0 || pipe2(pipes.output, O_CLOEXEC) != 0) {
        outcome.message = "cannot start the profile writer";
        return outcome;
    }
    const pid_t child = Spawn(command, pipes);
    if (child < 0) {
        outcome.message = "cannot start " + command[0];
        return outcome;
    }
    Pipes::Close(pipes.input[0]);
    Pipes::Close(pipes.output[1]);
    // The request is far smaller than a pipe's buffer: written whole before the child reads.
    SendRequest(pipes.input[1], input);
    Pipes::Close(pipes.input[1]);
    const long long deadline = NowMs() + timeoutMs;
    bool end = false;  // the child is to be ended rather than waited for
    for (;;) {
        pollfd watched[2] = {{pipes.output[0], POLLIN, 0}, {stopFd, POLLIN, 0}};
        const long long left = deadline - NowMs();
        if (left <= 0) {
            outcome.message = "the profile writer did not finish in time";
            end = true;
            break;
        }
        if (poll(watched, stopFd >= 0 ? 2 : 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            end = true;
            break;
        }
        if (stopFd >= 0 && (watched[1].revents & POLLIN) != 0) {
            outcome.message = "stopped";
            end = true;
            break;
        }
        if ((watched[0].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[512];
            const ssize_t got = read(pipes.output[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;  // the child has closed its output: it is ending
            }
            if (outcome.message.size() < kMaxMessageBytes) {
                outcome.message.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    outcome.exitCode = Reap(child, end, deadline);
    outcome.message = WithoutTrailingBlanks(std::move(outcome.message));
    return outcome;
}

}  // namespace tovisk::profiles
