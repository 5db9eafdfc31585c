/*
 * Counts the clients of a device node with inotify: Start sets up the watch, and Update drains the
 * queued events into the count.
 */
#include "modemsim/ClientWatch.h"

#include <string.h>
#include <sys/inotify.h>

#include <cerrno>

namespace modemsim {

bool ClientWatch::Start(const std::string& path, std::string& error) {
    Fd inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify.Valid() || inotify_add_watch(inotify.Get(), path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        error = std::string("inotify on ") + path + " failed: " + strerror(errno);
        return false;
    }
    // The members change only once both calls have succeeded, so a failed Start leaves an earlier
    // watch and its count as they were.
    m_inotify = std::move(inotify);
    m_clients = 0;
    return true;
}

void ClientWatch::Stop() {
    m_inotify.Reset();
}

bool ClientWatch::Update() {
    bool allLeft = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(m_inotify.Get(), buffer, sizeof buffer);
        // The descriptor does not block, so an empty queue makes read fail and ends the loop.
        if (length <= 0) {
            return allLeft;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->mask & IN_Q_OVERFLOW) {
                // Counts are lost; assume someone is there rather than drop a client's answers.
                m_clients = 1;
            } else if (event->mask & IN_OPEN) {
                ++m_clients;
            } else if ((event->mask & IN_CLOSE) && m_clients > 0 && --m_clients == 0) {
                // Stays true even if a later event in the same drain is a new open. The test for a
                // positive count keeps the close of a client that opened before Start from taking
                // it below zero.
                allLeft = true;
            }
            // Events vary in size: `len` bytes of name may follow the fixed part.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace modemsim
