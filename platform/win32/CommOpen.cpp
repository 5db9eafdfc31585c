// CreateFileW: opening a serial port, exclusively and raw.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <cerrno>

#include "win32/detail/CommPath.h"
#include "win32/detail/CommPort.h"

namespace tovisk::win32::detail {

namespace {

// O_RDWR, O_RDONLY or O_WRONLY for the access asked for; -1 for none.
int OpenMode(DWORD desiredAccess) {
    const bool read = (desiredAccess & GENERIC_READ) != 0;
    const bool write = (desiredAccess & GENERIC_WRITE) != 0;
    if (read && write) {
        return O_RDWR;
    }
    if (read || write) {
        return read ? O_RDONLY : O_WRONLY;
    }
    return -1;
}

// The one way a port is opened. Only character devices are opened at all, so a path that names
// something else has no side effect; a second opener fails as on the system this layer stands in
// for, through the advisory lock (which holds even for root) and TIOCEXCL. The control lines are
// left as they are. Every failure closes the descriptor and leaves the reason in `error`.
UniqueFd OpenTty(const std::string& path, int mode, DWORD& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = CommError(errno);
        return {};
    }
    if (!S_ISCHR(info.st_mode)) {
        error = ERROR_FILE_NOT_FOUND;
        return {};
    }
    UniqueFd tty(::open(path.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!tty) {
        error = CommError(errno);
        return {};
    }
    if (::isatty(tty.Get()) == 0) {
        error = ERROR_FILE_NOT_FOUND;
        return {};
    }
    if (::flock(tty.Get(), LOCK_EX | LOCK_NB) != 0 || ::ioctl(tty.Get(), TIOCEXCL) != 0) {
        error = CommError(errno);
        return {};
    }
    termios settings{};
    if (::tcgetattr(tty.Get(), &settings) != 0) {
        error = CommError(errno);
        return {};
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    // With the descriptor non-blocking, VMIN 1 makes an empty line answer EAGAIN and keeps a read of
    // 0 bytes for a line that has hung up (VMIN 0 would answer 0 for both). The port's time-outs are
    // the layer's own.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(tty.Get(), TCSANOW, &settings) != 0) {
        error = CommError(errno);
        return {};
    }
    return tty;
}

}  // namespace

}  // namespace tovisk::win32::detail

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   SECURITY_ATTRIBUTES* /*attributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
    namespace detail = tovisk::win32::detail;
    // Ports only: they exist or not, and are never shared, whatever the share mode asks.
    const int mode = detail::OpenMode(desiredAccess);
    if (fileName == nullptr || mode < 0 || creationDisposition != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const auto path = detail::CommDevicePath(fileName);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DWORD error = ERROR_SUCCESS;
    tovisk::win32::UniqueFd tty = detail::OpenTty(*path, mode, error);
    std::shared_ptr<detail::CommPort> port;
    if (tty) {
        port = detail::CommPort::Create(std::move(tty), error);
    }
    if (!port) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    return detail::RegisterObject(std::move(port));
}
