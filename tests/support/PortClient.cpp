/*
 * Opens a tty raw and non-blocking and reads it against deadlines. Reads from the tty go through
 * ReadChunk, which tells "nothing yet" from a hang-up. Bytes that arrive after a match are kept in
 * m_pending, and Ask, ReadChunksUntil and ReadFor take them up before reading more. There is no
 * lock around that state.
 */
#include "support/PortClient.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <utility>

namespace modemsim_test {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as "wait for ever". Part milliseconds are
// cut off, so 0.9 ms left counts as expired.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

PortClient::PortClient(const std::string& path) {
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    termios settings{};
    tcgetattr(m_fd, &settings);
    // Raw mode turns off echo and CR/LF translation, so the "\r\n" that Ask looks for arrives
    // unchanged.
    cfmakeraw(&settings);
    // CLOCAL ignores the modem control lines, so a missing carrier does not matter; CREAD enables
    // receiving.
    settings.c_cflag |= CLOCAL | CREAD;
    tcsetattr(m_fd, TCSANOW, &settings);
}

PortClient::~PortClient() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool PortClient::SetExclusive() {
    return ioctl(m_fd, TIOCEXCL) == 0;
}

bool PortClient::IsExclusive() const {
    int exclusive = 0;
    return ioctl(m_fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

void PortClient::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EAGAIN && errno != EINTR) {
                return;
            }
            // The tty's buffer is full or a signal came in: wait up to 100 ms for room, then try
            // the same bytes again.
            pollfd fd{m_fd, POLLOUT, 0};
            poll(&fd, 1, 100);
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool PortClient::ReadChunk(int timeoutMs, std::string& chunk) {
    chunk.clear();
    pollfd fd{m_fd, POLLIN, 0};
    // A time-out gives true with an empty chunk, so callers must check their own deadline to end
    // their loops.
    if (poll(&fd, 1, timeoutMs) <= 0) {
        return true;
    }
    char buffer[1024];
    const ssize_t length = read(m_fd, buffer, sizeof buffer);
    // Once the master side of a pseudo-terminal is closed, Linux fails the slave's read with EIO
    // or returns 0. Other errors, such as EAGAIN, count as no data.
    if (length == 0 || (length < 0 && errno == EIO)) {
        return false;
    }
    if (length > 0) {
        chunk.assign(buffer, static_cast<std::size_t>(length));
    }
    return true;
}

std::string PortClient::Ask(std::string_view command, int timeoutMs) {
    Write(std::string(command) + "\r\n");
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string answer;
    std::string chunk;
    // Stops at the first final result line, so unsolicited reports after it stay unread.
    for (;;) {
        for (const std::string_view final : {"\r\nOK\r\n", "\r\nERROR\r\n"}) {
            // Searching all pending bytes finds a result split over two reads. With "+CSQ:
            // 20\r\n\r\nOK\r\nRING" the match is at 10, so 16 bytes are returned and "RING" stays
            // pending.
            const auto at = m_pending.find(final);
            if (at != std::string::npos) {
                answer += m_pending.substr(0, at + final.size());
                m_pending.erase(0, at + final.size());
                return answer;
            }
        }
        const int left = RemainingMs(deadline);
        if (left == 0 || !ReadChunk(left, chunk)) {
            // On time-out or hang-up the partial answer is handed over and m_pending emptied, so
            // the next call does not see it again.
            return answer + std::exchange(m_pending, {});
        }
        m_pending += chunk;
    }
}

std::string PortClient::ReadUntil(std::string_view text, int timeoutMs) {
    std::string all;
    for (const std::string& chunk : ReadChunksUntil(text, timeoutMs)) {
        all += chunk;
    }
    return all;
}

std::vector<std::string> PortClient::ReadChunksUntil(std::string_view text, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::string> chunks;
    std::string seen;
    // Bytes left by an earlier call form the first chunk, and may already hold the text.
    std::string chunk = std::exchange(m_pending, {});
    for (;;) {
        if (!chunk.empty()) {
            const auto at = (seen + chunk).find(text);
            if (at != std::string::npos) {
                // The text was not in `seen` before, so a match must end inside this chunk, and
                // `keep` counts the chunk's bytes up to that end. With "ab\r\nO" seen, chunk
                // "K\r\nX" and text "OK", at is 4 and keep is 4 + 2 - 5 = 1: "K" is returned and
                // "\r\nX" stays pending.
                const std::size_t keep = at + text.size() - seen.size();
                m_pending = chunk.substr(keep);
                chunks.push_back(chunk.substr(0, keep));
                return chunks;
            }
            seen += chunk;
            chunks.push_back(chunk);
        }
        const int left = RemainingMs(deadline);
        if (left == 0 || !ReadChunk(left, chunk)) {
            return chunks;
        }
    }
}

std::string PortClient::ReadFor(int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::string all = std::exchange(m_pending, {});
    std::string chunk;
    while (RemainingMs(deadline) > 0 && ReadChunk(RemainingMs(deadline), chunk)) {
        all += chunk;
    }
    return all;
}

bool PortClient::WaitForHangUp(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string chunk;
    while (RemainingMs(deadline) > 0) {
        // Data that arrives meanwhile is read and dropped.
        if (!ReadChunk(RemainingMs(deadline), chunk)) {
            return true;
        }
    }
    return false;
}

std::string ReadFixture(const std::string& name) {
    // Binary mode keeps the bytes as stored; a file that cannot be opened gives an empty string.
    std::ifstream file(std::string(TOVISK_FIXTURES) + "/modemsim/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace modemsim_test
