/*
 * Both loops advance by the count each system call returns and retry only on EINTR, so errno from
 * another failure reaches the caller unchanged.
 */
#include "win32/FdIo.h"

#include <unistd.h>

#include <cerrno>

namespace tovisk::win32 {

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count > 0) {
            text.remove_prefix(static_cast<std::size_t>(count));
        } else if (count == 0) {
            // A zero count sets no errno, so the caller would otherwise read a stale one.
            errno = ENOSPC;
            return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool ReadFill(int fd, std::string& buffer, std::size_t& length) {
    while (length < buffer.size()) {
        const ssize_t count = ::read(fd, buffer.data() + length, buffer.size() - length);
        if (count > 0) {
            length += static_cast<std::size_t>(count);
        } else if (count == 0) {
            // End of input still returns true; a length below buffer.size() tells it from a full
            // buffer.
            break;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace tovisk::win32
