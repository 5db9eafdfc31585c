#include "ras/detail/PppdProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "ras/Ras.h"
#include "ras/detail/StartedPppd.h"

extern char** environ;

namespace tovisk::ras::detail {

namespace {

// The pipe ends the child takes are first moved above every descriptor the child is given, so no
// dup2 of the spawn can overwrite one that a later dup2 still needs.
constexpr int kFirstHighFd = 10;

UniqueFd MoveHigh(UniqueFd fd) {
    return UniqueFd(fcntl(fd.Get(), F_DUPFD_CLOEXEC, kFirstHighFd));
}

bool MakePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    readEnd = MoveHigh(UniqueFd(ends[0]));
    writeEnd = MoveHigh(UniqueFd(ends[1]));
    return readEnd.Get() >= 0 && writeEnd.Get() >= 0;
}

// The whole password fits the pipe's buffer (pppd takes at most 255 bytes), so it is written and
// closed before pppd starts, and pppd reads it to end of file without us waiting on it.
bool WritePassword(UniqueFd writeEnd, std::string_view password) {
    while (!password.empty()) {
        const ssize_t written = write(writeEnd.Get(), password.data(), password.size());
        if (written < 0) {
            return false;
        }
        password.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// What pppd and its scripts need of ours: the search path and the locale. Nothing else of the
// program's environment reaches them.
bool IsPassedOn(std::string_view variable) {
    return variable.starts_with("PATH=") || variable.starts_with("LANG=") ||
           variable.starts_with("LANGUAGE=") || variable.starts_with("LC_");
}

std::vector<std::string> PppdEnvironment() {
    std::vector<std::string> passed;
    bool hasPath = false;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        if (IsPassedOn(text)) {
            hasPath = hasPath || text.starts_with("PATH=");
            passed.emplace_back(text);
        }
    }
    if (!hasPath) {
        passed.emplace_back("PATH=/usr/sbin:/usr/bin:/sbin:/bin");
    }
    return passed;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Prepare(int output, int password, int passwordFd) {
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) {
            sigaddset(&defaults, signal);
        }
        // Its own session: pppd must not die with us, nor get our terminal's hang-up, when the user
        // leaves the connection up on exit.
        const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        return posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, output, 1) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, output, 2) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, password, passwordFd) == 0 &&
               posix_spawn_file_actions_addclosefrom_np(&m_actions, passwordFd + 1) == 0 &&
               posix_spawn_file_actions_addchdir_np(&m_actions, "/") == 0 &&
               posix_spawnattr_setflags(&m_attributes, flags) == 0 &&
               posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attributes, &defaults) == 0;
    }

    bool Spawn(const std::vector<std::string>& arguments, pid_t& pid) {
        std::vector<char*> argv = Pointers(arguments);
        const std::vector<std::string> environment = PppdEnvironment();
        std::vector<char*> envp = Pointers(environment);
        return posix_spawn(&pid, argv[0], &m_actions, &m_attributes, argv.data(), envp.data()) == 0;
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

}  // namespace

DWORD SpawnPppd(const std::vector<std::string>& arguments, std::string_view password, int passwordFd,
                PppdChild& child) {
    UniqueFd outputRead, outputWrite, passwordRead, passwordWrite;
    if (arguments.empty() || passwordFd < 3 || passwordFd >= kFirstHighFd ||
        !MakePipe(outputRead, outputWrite) || !MakePipe(passwordRead, passwordWrite) ||
        !WritePassword(std::move(passwordWrite), password)) {
        return ERROR_PPPD_NOT_STARTED;
    }
    SpawnSetup setup;
    pid_t pid = -1;
    if (!setup.Prepare(outputWrite.Get(), passwordRead.Get(), passwordFd) || !setup.Spawn(arguments, pid)) {
        return ERROR_PPPD_NOT_STARTED;
    }
    fcntl(outputRead.Get(), F_SETFL, fcntl(outputRead.Get(), F_GETFL) | O_NONBLOCK);
    child.pid = pid;
    NoteStartedPppd(pid);
    child.output = std::move(outputRead);
    return 0;
}

}  // namespace tovisk::ras::detail
