#include "setupapi/DeviceListWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>
#include <utility>

namespace tovisk::setupapi {
namespace {

// What makes the file's content another: a write finished, a file moved in or out under its name,
// created or deleted. Reading it, as discovery does, is none of these.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
// The folder itself gone or moved, or the kernel's queue overflowed: whatever the file was, it may
// not be any more.
constexpr std::uint32_t kLostTrack = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW;

// Whether a buffer of inotify events holds one that concerns the file called `name`.
bool ConcernsFile(std::string_view events, std::string_view name) {
    std::size_t at = 0;
    while (events.size() - at >= sizeof(inotify_event)) {
        inotify_event event{};
        std::memcpy(&event, events.data() + at, sizeof event);
        const std::string_view rest = events.substr(at + sizeof event);
        if (rest.size() < event.len) {
            break;
        }
        // The name is padded with nulls to its record's length.
        const std::string_view eventName = rest.substr(0, ::strnlen(rest.data(), event.len));
        if ((event.mask & kLostTrack) != 0 || ((event.mask & kFileEvents) != 0 && eventName == name)) {
            return true;
        }
        at += sizeof event + event.len;
    }
    return false;
}

}  // namespace

DeviceListWatch::DeviceListWatch(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    win32::UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    constexpr std::uint32_t kWatched = kFileEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (!inotify || ::inotify_add_watch(inotify.Get(), folder.c_str(), kWatched) < 0) {
        const int error = errno;
        std::cerr << folder << ": cannot watch the serial device list's folder (" << std::strerror(error)
                  << "); changes of " << path << " go unnoticed\n";
        return;
    }
    m_inotify = std::move(inotify);
}

bool DeviceListWatch::TakeChanges() {
    if (!m_inotify) {
        return false;
    }
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_inotify.Get(), buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            return changed;  // EAGAIN: nothing more is waiting
        }
        changed = ConcernsFile(std::string_view(buffer, static_cast<std::size_t>(length)), m_name) || changed;
    }
}

}  // namespace tovisk::setupapi
