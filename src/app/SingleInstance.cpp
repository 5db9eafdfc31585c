#include "app/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "shown\n";
// A first instance still starting may not listen yet; a later start tries for this long.
constexpr auto kAskBound = std::chrono::seconds(5);
// How long the first waits for a request's bytes once a later start has connected.
constexpr int kRequestBoundMs = 1000;

std::optional<sockaddr_un> Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// One socket a data folder: in the runtime folder, named after the data folder, when that fits.
std::string SocketPath(const fs::path& folder, const std::string& runtimeDir) {
    std::error_code ignored;
    const fs::path canonical = fs::weakly_canonical(folder, ignored);
    if (!runtimeDir.empty()) {
        std::ostringstream name;
        name << runtimeDir << "/tovisk-" << std::hex << std::setw(16) << std::setfill('0')
             << std::hash<std::string>()(canonical.string()) << ".socket";
        if (Address(name.str())) {
            return name.str();
        }
    }
    return (folder / "instance.socket").string();
}

bool WaitFor(int fd, short events, int milliseconds) {
    pollfd watched{fd, events, 0};
    int ready = 0;
    do {
        ready = poll(&watched, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

CSingleInstance::CSingleInstance(const fs::path& folder, const std::string& runtimeDir)
    : m_socketPath(SocketPath(folder, runtimeDir)) {
    m_lock = open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (m_lock >= 0 && flock(m_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        m_first = false;
    }
}

CSingleInstance::~CSingleInstance() {
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        // An eventfd's write fails only when its counter is full, which one end request never makes it.
        [[maybe_unused]] const ssize_t written = write(m_end, &one, sizeof one);
        m_thread.join();
    }
    for (const int fd : {m_listener, m_end}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (m_listener >= 0) {
        unlink(m_socketPath.c_str());
    }
    // Closing the descriptor lets go of the lock.
    if (m_lock >= 0) {
        close(m_lock);
    }
}

void CSingleInstance::Listen(std::function<void()> show) {
    const std::optional<sockaddr_un> address = Address(m_socketPath);
    if (!m_first || !address) {
        return;
    }
    // A socket file left by a killed instance would refuse the bind; the lock says it is stale.
    unlink(m_socketPath.c_str());
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    m_end = eventfd(0, EFD_CLOEXEC);
    if (m_listener < 0 || m_end < 0 ||
        bind(m_listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        listen(m_listener, 4) != 0) {
        return;
    }
    m_show = std::move(show);
    m_thread = std::thread([this] { Serve(); });
}

void CSingleInstance::Serve() {
    for (;;) {
        pollfd watched[] = {{m_listener, POLLIN, 0}, {m_end, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return;
        }
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        char request[16] = {};
        if (WaitFor(client, POLLIN, kRequestBoundMs) &&
            read(client, request, sizeof request) == static_cast<ssize_t>(kRequest.size()) &&
            std::string_view(request, kRequest.size()) == kRequest) {
            m_show();
            static_cast<void>(send(client, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL));
        }
        close(client);
    }
}

bool CSingleInstance::AskFirstToShow() const {
    const std::optional<sockaddr_un> address = Address(m_socketPath);
    if (!address) {
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + kAskBound;
    while (std::chrono::steady_clock::now() < until) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            char answer[16] = {};
            const bool shown = send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) ==
                                   static_cast<ssize_t>(kRequest.size()) &&
                               WaitFor(fd, POLLIN, kRequestBoundMs * 5) &&
                               read(fd, answer, sizeof answer) > 0;
            close(fd);
            return shown;
        }
        close(fd);
        // Not listening yet: the first is still starting.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
