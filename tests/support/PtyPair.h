// A pseudo-terminal pair for tests that need a real tty: the port under test opens the slave, the
// test plays the modem on the master.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

class PtyPair {
public:
    PtyPair() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
            m_slavePath = ::ptsname(m_master);
        }
    }
    ~PtyPair() { Unplug(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The slave's absolute path as a port name; empty when no pty could be made.
    std::wstring SlaveName() const { return std::wstring(m_slavePath.begin(), m_slavePath.end()); }

    void Send(const std::string& bytes) const {
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // What the port has written within `timeoutMs`, at most `limit` bytes; empty when nothing came.
    std::string ReadSome(int timeoutMs, std::size_t limit = 4096) const {
        pollfd fd{m_master, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) != 1 || (fd.revents & POLLIN) == 0) {
            return {};
        }
        std::string bytes(limit, '\0');
        const ssize_t n = ::read(m_master, bytes.data(), limit);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }

    // What the port has written, gathered until `size` bytes have come or two seconds have passed.
    std::string Receive(std::size_t size) const {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < size && std::chrono::steady_clock::now() < end) {
            got += ReadSome(50, size - got.size());
        }
        return got;
    }

    // The modem goes away: the slave sees a hang-up.
    void Unplug() {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }

private:
    int m_master = -1;
    std::string m_slavePath;
};
