// A tty that the program may not open, made the ways a desktop makes one: another process holding
// it (under the advisory lock, or in exclusive mode as ModemManager does), or a mode the user has
// no permission for; and a thread that runs its permission checks as a normal user would.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

// Another process that holds the tty open from construction to destruction.
class PortHolder {
public:
    enum class Hold { AdvisoryLock, Exclusive };

    PortHolder(const std::string& path, Hold hold) {
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        if (::pipe2(release, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here: the parent has threads, whose locks the child does not own.
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            const bool held = fd >= 0 && (hold == Hold::AdvisoryLock ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                                                     : ::ioctl(fd, TIOCEXCL) == 0);
            char answer = held ? '1' : '0';
            ssize_t ignored = ::write(ready[1], &answer, 1);
            // Until the parent lets go, or ends.
            ignored = ::read(release[0], &answer, 1);
            static_cast<void>(ignored);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        pollfd answer{ready[0], POLLIN, 0};
        char held = '0';
        if (m_pid > 0 && ::poll(&answer, 1, 5000) == 1 && ::read(ready[0], &held, 1) == 1) {
            m_holding = held == '1';
        }
        ::close(ready[0]);
    }

    ~PortHolder() {
        if (m_release >= 0) {
            ::close(m_release);
        }
        if (m_pid > 0) {
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    bool Holding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};

// For its lifetime, the calling thread has no effective capabilities: root's way past file modes
// (CAP_DAC_OVERRIDE) and past a tty's exclusive mode (CAP_SYS_ADMIN) is shut, so its opens are
// checked as a normal user's. Capabilities belong to each thread, so the rest of the process keeps
// them; they are put back at the end.
class UnprivilegedThread {
public:
    UnprivilegedThread() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct none[2] = {m_saved[0], m_saved[1]};
        none[0].effective = 0;
        none[1].effective = 0;
        m_active = ::syscall(SYS_capset, &m_header, none) == 0;
    }
    ~UnprivilegedThread() {
        if (m_active) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }
    UnprivilegedThread(const UnprivilegedThread&) = delete;
    UnprivilegedThread& operator=(const UnprivilegedThread&) = delete;

    bool Active() const { return m_active; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
