// An owned file descriptor, for the layers above the kernel as for the kernel itself.
#pragma once

#include <unistd.h>

#include <utility>

namespace tovisk::win32 {

// Closes its descriptor when it goes, so that no failure path can leak one.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

    // Gives the descriptor up without closing it.
    int Release() { return std::exchange(m_fd, -1); }

    // Closes the descriptor held, if any, and holds `fd`.
    void Reset(int fd = -1) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

    // Closes now and returns close(2)'s result: after a write, its error is the write's last word.
    int Close() { return ::close(Release()); }

private:
    int m_fd = -1;
};

}  // namespace tovisk::win32
