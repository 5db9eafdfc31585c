// The error codes of failed port calls.
#include <cerrno>

#include "win32/Errors.h"
#include "win32/detail/CommFd.h"

namespace tovisk::win32::detail {

DWORD CommError(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        // EBUSY: another opener holds TIOCEXCL; EWOULDBLOCK: another opener holds the advisory lock.
        case EBUSY:
        case EWOULDBLOCK:
            return ERROR_SHARING_VIOLATION;
        // What a tty answers once its device has gone (a USB modem pulled out, a closed pty master).
        case EIO:
            return ERROR_DEVICE_NOT_CONNECTED;
        case ENOMEM:
        case EMFILE:
        case ENFILE:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_GEN_FAILURE;
    }
}

bool IsDeviceGone(int errnoValue) {
    return errnoValue == EIO || errnoValue == ENXIO || errnoValue == ENODEV;
}

}  // namespace tovisk::win32::detail
