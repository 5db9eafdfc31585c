// The pppd backend: each dial is a pppd child whose output lines become progress states and whose
// end becomes the dial's error or the link's end. One service thread watches every child.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "ras/PppdLine.h"
#include "ras/PppdOutcome.h"
#include "ras/RasBackend.h"
#include "ras/detail/Backend.h"
#include "ras/detail/DialNote.h"
#include "ras/detail/InterfaceCounters.h"
#include "ras/detail/LinkInterface.h"
#include "ras/detail/Peers.h"
#include "ras/detail/PppdProcess.h"
#include "ras/detail/RunningPppds.h"
#include "ras/detail/ServiceThread.h"
#include "ras/detail/StartedPppd.h"
#include "win32/Setting.h"
#include "win32/Text.h"

namespace tovisk::ras::detail {

namespace {

using Clock = std::chrono::steady_clock;
using tovisk::win32::FromUtf8;
using tovisk::win32::ToUtf8;

// Each pass waits at most this long, which is also how soon a child's end or a due kill is seen.
constexpr int kPassWaitMs = 100;
// pppd ends a link cleanly on SIGTERM (LCP terminate, then exit); one that has not ended by then is
// killed.
constexpr auto kTerminateGrace = std::chrono::seconds(3);
// A runaway line is cut here so that memory stays bounded.
constexpr std::size_t kLongestLine = 4096;
// Reads per pass and child, so that a child that never stops writing cannot hold the thread.
constexpr int kReadsPerPass = 64;
// passwordfd.so reads at most this many bytes; a longer password would be cut without a word.
constexpr std::size_t kLongestPassword = 255;
constexpr int kPasswordFd = 3;
// A peer file is a few lines; what lies beyond this is not read.
constexpr std::size_t kLongestPeerFile = 1 << 16;

win32::Setting<std::string>& PppdSetting() {
    static win32::Setting<std::string> program{std::string()};
    return program;
}

std::string PppdProgram() {
    std::string chosen = PppdSetting().Get();
    return chosen.empty() ? std::string("/usr/sbin/pppd") : chosen;
}

std::mutex g_modemPortLock;
std::string g_modemPort;

std::string ModemPort() {
    std::lock_guard lock(g_modemPortLock);
    return g_modemPort;
}

// pppd is installed executable only for root and the group dip.
DWORD CheckProgram(const std::string& program) {
    if (access(program.c_str(), X_OK) == 0) {
        return 0;
    }
    return errno == EACCES ? ERROR_PPPD_NOT_PERMITTED : ERROR_PPPD_NOT_STARTED;
}

// The facts of a peer file the caller can read; none when it cannot (pppd reads it as root).
std::optional<PeerFacts> ReadPeerFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text(kLongestPeerFile, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ReadPeerFacts(text);
}

class PppdService;

class PppdConnection : public Connection, public std::enable_shared_from_this<PppdConnection> {
public:
    PppdConnection(PppdService& service, RasDialFunc notifier, PppdChild child)
        : Connection(notifier), m_service(service), m_pid(child.pid), m_output(std::move(child.output)) {}
    // A pppd of an earlier run, up on `interfaceName`: not our child, so its end is seen in /proc.
    PppdConnection(PppdService& service, RasDialFunc notifier, const RunningPppd& earlier,
                   std::string interfaceName)
        : Connection(notifier),
          m_service(service),
          m_pid(earlier.pid),
          m_adopted(true),
          m_startTicks(earlier.startTicks),
          m_adoptedSince(Clock::now() - (std::chrono::system_clock::now() - earlier.started)),
          m_interface(std::move(interfaceName)) {}

    pid_t Pid() const { return m_pid; }

    void Start() override;
    DWORD GetStatistics(RAS_STATS& statistics) override;

    // Service thread only.
    int OutputFd() const { return m_output.Get(); }
    // One pass over this child: its output, a due kill, its end. True once it has ended.
    bool Serve(short events) {
        if (!m_announced) {
            m_announced = true;
            m_reached = m_adopted ? RASCS_Connected : RASCS_OpenPort;
            Notify(m_reached, 0);
        }
        if (events != 0) {
            ReadOutput();
        }
        WatchInterface();
        KillIfOverdue();
        if (!Reap()) {
            return false;
        }
        // What it wrote just before it ended is still in the pipe.
        ReadOutput();
        TakePendingLine();
        m_output.Reset();
        Finish();
        return true;
    }

protected:
    void EndLink() override {
        std::lock_guard lock(m_lock);
        if (!m_reaped && !m_terminating && IsOurs()) {
            kill(m_pid, SIGTERM);
            m_terminating = true;
            m_terminateAt = Clock::now();
        }
    }

private:
    void ReadOutput() {
        char buffer[4096];
        for (int i = 0; i < kReadsPerPass && m_output.Get() >= 0; ++i) {
            const ssize_t count = read(m_output.Get(), buffer, sizeof buffer);
            if (count > 0) {
                Split(std::string_view(buffer, static_cast<std::size_t>(count)));
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
                return;
            }
            m_output.Reset();
            TakePendingLine();
        }
    }

    void Split(std::string_view chunk) {
        for (const char c : chunk) {
            if (c == '\n') {
                TakePendingLine();
                continue;
            }
            m_pending.push_back(c);
            if (m_pending.size() >= kLongestLine) {
                TakePendingLine();
            }
        }
    }

    void TakePendingLine() {
        if (m_pending.empty()) {
            return;
        }
        const PppdEvent event = ParsePppdLine(m_pending);
        m_pending.clear();
        if (!event.interfaceName.empty()) {
            std::lock_guard lock(m_lock);
            m_interface = event.interfaceName;
        }
        if (m_reason == 0) {
            m_reason = event.failure;
        }
        // States only move forward, once each: IPCP may come up twice, CHAP reports success twice.
        if (event.progress && *event.progress > m_reached) {
            m_reached = *event.progress;
            Notify(m_reached, 0);
        }
    }

    // Under m_lock. Our child cannot be another process before it is reaped; an adopted pppd is
    // checked to still be the process that was found.
    bool IsOurs() const { return !m_adopted || IsStillRunning(m_pid, m_startTicks); }

    // Up does not wait for pppd's messages, which a peer file can send elsewhere: the interface
    // of this pppd, up with an address, means its network protocol is up.
    void WatchInterface() {
        if (m_reached == RASCS_Connected) {
            return;
        }
        std::string name;
        {
            std::lock_guard lock(m_lock);
            if (m_reaped) {
                return;
            }
            if (m_unitInterface.empty()) {
                m_unitInterface = FindPppdInterface(m_pid);
            }
            name = m_unitInterface;
        }
        if (!name.empty() && InterfaceIsUpWithAddress(name)) {
            {
                std::lock_guard lock(m_lock);
                m_interface = name;
            }
            m_reached = RASCS_Connected;
            Notify(m_reached, 0);
        }
    }

    void KillIfOverdue() {
        std::lock_guard lock(m_lock);
        if (!m_reaped && m_terminating && !m_killed && Clock::now() - m_terminateAt >= kTerminateGrace &&
            IsOurs()) {
            kill(m_pid, SIGKILL);
            m_killed = true;
        }
    }

    // Reaping and signalling share the lock, so no signal can reach a reused process id.
    bool Reap() {
        std::lock_guard lock(m_lock);
        if (m_reaped) {
            return true;
        }
        if (m_adopted) {
            // Not our child: its status goes to its own parent.
            m_reaped = m_statusLost = !IsStillRunning(m_pid, m_startTicks);
            return m_reaped;
        }
        // Ended but not yet reaped: the stop's hang-up list lets go of it while its id is still its own.
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == m_pid) {
            NoteEndingPppd(m_pid);
        }
        int status = 0;
        const pid_t result = waitpid(m_pid, &status, WNOHANG);
        if (result == m_pid) {
            m_reaped = true;
            m_waitStatus = status;
        } else if (result < 0 && errno == ECHILD) {
            // Someone else reaped it (SIGCHLD ignored process-wide): it has ended, how is unknown.
            m_reaped = true;
            m_statusLost = true;
        }
        return m_reaped;
    }

    void Finish() {
        PppdOutcome outcome;
        outcome.wasConnected = m_reached == RASCS_Connected;
        outcome.reason = m_reason;
        {
            std::lock_guard lock(m_lock);
            if (!m_statusLost && WIFEXITED(m_waitStatus)) {
                outcome.exitStatus = WEXITSTATUS(m_waitStatus);
            } else if (!m_statusLost && WIFSIGNALED(m_waitStatus)) {
                outcome.signal = WTERMSIG(m_waitStatus);
            }
        }
        const DWORD error = ErrorForPppdOutcome(outcome);
        if (outcome.wasConnected) {
            ReportEnd(error);
        } else {
            Notify(m_reached, error);
        }
    }

    PppdService& m_service;
    const pid_t m_pid;
    const bool m_adopted = false;
    const std::uint64_t m_startTicks = 0;
    // When an adopted pppd started, on the clock of the statistics.
    const Clock::time_point m_adoptedSince;

    // Service thread only.
    UniqueFd m_output;
    std::string m_pending;
    bool m_announced = false;
    RASCONNSTATE m_reached = RASCS_OpenPort;
    DWORD m_reason = 0;

    std::mutex m_lock;
    bool m_reaped = false;
    bool m_statusLost = false;
    int m_waitStatus = 0;
    bool m_terminating = false;
    bool m_killed = false;
    Clock::time_point m_terminateAt;
    std::string m_interface;
    // From pppd's pid file, once it has one.
    std::string m_unitInterface;
};

class PppdService : public Backend {
public:
    PppdService() : m_thread([this] { return Pass(); }) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            m_wakeRead.Reset(ends[0]);
            m_wakeWrite.Reset(ends[1]);
        }
    }

    DWORD EnumEntries(std::vector<std::wstring>& names) override {
        std::vector<std::string> files;
        if (const DWORD error = ListPeers(PeersFolder(), files)) {
            return error;
        }
        names.clear();
        for (const std::string& file : files) {
            names.push_back(FromUtf8(file));
        }
        return 0;
    }

    DWORD Prepare(const DialRequest& request, RasDialFunc notifier,
                  std::shared_ptr<Connection>& connection) override {
        const std::string folder = PeersFolder();
        std::vector<std::string> files;
        if (const DWORD error = ListPeers(folder, files)) {
            return error;
        }
        // Only a name the phonebook lists is dialled, by the file's own bytes.
        const auto entry = std::find_if(files.begin(), files.end(), [&request](const std::string& file) {
            return FromUtf8(file) == request.entry;
        });
        if (entry == files.end() || !IsPlainEntryName(*entry)) {
            return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
        }
        const Secret<char> password(ToUtf8(request.password.value));
        if (password.value.size() > kLongestPassword) {
            return ERROR_PASSWORD_TOO_LONG;
        }
        PppdDial dial{PppdProgram(),           folder,     *entry, ToUtf8(request.user),
                      !password.value.empty(), kPasswordFd};
        if (const DWORD error = CheckProgram(dial.program)) {
            return error;
        }
        const std::optional<PeerFacts> facts = ReadPeerFile(folder + "/" + *entry);
        std::string note;
        const DWORD refused = RefuseDial(dial, facts, getuid() == 0, note);
        if (refused != 0) {
            SetDialNote(note);
            return refused;
        }
        dial.device = DeviceInPlaceOf(facts, ModemPort(), note);
        SetDialNote(note);
        PppdChild child;
        if (const DWORD error = SpawnPppd(PppdArguments(dial, facts), password.value, kPasswordFd, child)) {
            return error;
        }
        connection = std::make_shared<PppdConnection>(*this, notifier, std::move(child));
        return 0;
    }

    bool AdoptEarlier(RasDialFunc notifier, std::shared_ptr<Connection>& connection,
                      std::chrono::system_clock::time_point& started) override {
        for (const RunningPppd& earlier : FindMarkedPppds()) {
            if (IsWatched(earlier.pid)) {
                continue;
            }
            std::string name = FindPppdInterface(earlier.pid);
            if (!name.empty() && InterfaceIsUpWithAddress(name)) {
                connection = std::make_shared<PppdConnection>(*this, notifier, earlier, std::move(name));
                started = earlier.started;
                return true;
            }
        }
        return false;
    }

    void Adopt(std::shared_ptr<PppdConnection> connection) {
        {
            std::lock_guard lock(m_lock);
            m_children.push_back(std::move(connection));
        }
        WakePass();
        m_thread.Wake();
    }

    // The children are not signalled: a pppd that is dialing or connected outlives the watch.
    void Stop() {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        WakePass();
        m_thread.Stop();
    }

private:
    bool IsWatched(pid_t pid) {
        std::lock_guard lock(m_lock);
        return std::any_of(m_children.begin(), m_children.end(),
                           [pid](const auto& child) { return child->Pid() == pid; });
    }

    // Ends the pass's wait early.
    void WakePass() {
        if (m_wakeWrite.Get() >= 0) {
            // A full pipe already holds a wake-up, so a write it refuses loses nothing.
            [[maybe_unused]] const ssize_t written = write(m_wakeWrite.Get(), "", 1);
        }
    }

    bool Pass() {
        std::vector<std::shared_ptr<PppdConnection>> children;
        {
            std::lock_guard lock(m_lock);
            if (m_stopping) {
                return false;
            }
            children = m_children;
        }
        if (children.empty()) {
            return false;
        }
        std::vector<pollfd> watched{{m_wakeRead.Get(), POLLIN, 0}};
        for (const auto& child : children) {
            watched.push_back({child->OutputFd(), POLLIN, 0});
        }
        (void)poll(watched.data(), watched.size(), kPassWaitMs);
        char drained[64];
        while (m_wakeRead.Get() >= 0 && read(m_wakeRead.Get(), drained, sizeof drained) > 0) {
        }
        std::vector<std::shared_ptr<PppdConnection>> ended;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]->Serve(watched[i + 1].revents)) {
                ended.push_back(children[i]);
            }
        }
        std::lock_guard lock(m_lock);
        std::erase_if(m_children, [&ended](const auto& child) {
            return std::find(ended.begin(), ended.end(), child) != ended.end();
        });
        return true;
    }

    std::mutex m_lock;
    std::vector<std::shared_ptr<PppdConnection>> m_children;
    bool m_stopping = false;
    UniqueFd m_wakeRead;
    UniqueFd m_wakeWrite;
    // Last, so that it starts after everything its passes use.
    ServiceThread m_thread;
};

std::atomic<PppdService*> g_made{nullptr};

PppdService& Service() {
    // Never destroyed: a link left up when the program exits keeps its pppd and the pipe from it.
    // The thread that watches them is ended by the layer's shutdown.
    static auto* const service = [] {
        auto* made = new PppdService;
        g_made = made;
        return made;
    }();
    return *service;
}

void PppdConnection::Start() {
    m_service.Adopt(shared_from_this());
}

DWORD PppdConnection::GetStatistics(RAS_STATS& statistics) {
    Clock::time_point since = m_adoptedSince;
    if (!m_adopted && !ConnectedSince(since)) {
        statistics.dwBytesXmited = statistics.dwBytesRcved = statistics.dwConnectDuration = 0;
        return 0;
    }
    std::string name;
    {
        std::lock_guard lock(m_lock);
        name = m_interface;
    }
    InterfaceCounters counters;
    if (name.empty() || !ReadInterfaceCounters(name, counters)) {
        return ERROR_STATISTICS_UNAVAILABLE;
    }
    statistics.dwBytesXmited = counters.sent;
    statistics.dwBytesRcved = counters.received;
    statistics.dwConnectDuration = static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
    return 0;
}

}  // namespace

}  // namespace tovisk::ras::detail

namespace tovisk::ras::pppd {

void SetModemPort(std::string path) {
    std::lock_guard lock(detail::g_modemPortLock);
    detail::g_modemPort = std::move(path);
}

}  // namespace tovisk::ras::pppd

namespace tovisk::ras::detail {

Backend& PppdBackend() {
    return Service();
}

void StopPppdBackend() {
    if (PppdService* service = g_made) {
        service->Stop();
    }
}

}  // namespace tovisk::ras::detail

namespace tovisk::ras {

void SetPppdProgram(std::string program) {
    detail::PppdSetting().Set(std::move(program));
}

}  // namespace tovisk::ras
