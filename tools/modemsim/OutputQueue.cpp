#include "modemsim/OutputQueue.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace modemsim {

namespace {

// Far more than any exchange of the system needs, and small enough that a silent client cannot make
// the simulator hoard memory.
constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

}  // namespace

void OutputQueue::Push(std::string bytes, Clock::time_point due, std::chrono::milliseconds pause) {
    if (bytes.empty() || m_bytes + bytes.size() > kMaxQueuedBytes) {
        return;
    }
    m_bytes += bytes.size();
    m_pieces.push_back(Piece{std::move(bytes), due, pause});
}

void OutputQueue::Clear() {
    m_pieces.clear();
    m_bytes = 0;
}

std::optional<OutputQueue::Clock::time_point> OutputQueue::NextDue() const {
    if (m_pieces.empty()) {
        return std::nullopt;
    }
    return m_pieces.front().due;
}

bool OutputQueue::WriteDue(int fd, Clock::time_point now) {
    while (!m_pieces.empty() && m_pieces.front().due <= now) {
        Piece& head = m_pieces.front();
        const ssize_t written = write(fd, head.bytes.data(), head.bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                return false;  // the client is not reading: the bytes wait for room
            }
            // The port cannot take bytes at all; keeping them would only retry forever.
            m_bytes -= head.bytes.size();
            m_pieces.pop_front();
            continue;
        }
        m_bytes -= static_cast<std::size_t>(written);
        if (static_cast<std::size_t>(written) < head.bytes.size()) {
            head.bytes.erase(0, static_cast<std::size_t>(written));
            return false;
        }
        m_pieces.pop_front();
        if (!m_pieces.empty()) {
            Piece& next = m_pieces.front();
            next.due = std::max(next.due, now + next.pause);
        }
    }
    return true;
}

}  // namespace modemsim
