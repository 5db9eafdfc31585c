// Overlapped I/O on ports: ReadFile, WriteFile, GetOverlappedResult, CancelIo.
#include "win32/Kernel.h"
#include "win32/detail/CommPort.h"

namespace {

namespace detail = tovisk::win32::detail;

// Only overlapped requests with an event are supported: every port is opened for them, and the
// threads that wait on the event are the ones that carry the request on. Null when refused.
std::shared_ptr<detail::Event> RequestEvent(const void* buffer, DWORD size, const OVERLAPPED* overlapped) {
    if (overlapped == nullptr || overlapped->hEvent == nullptr || (buffer == nullptr && size > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto event = detail::LookupAs<detail::Event>(overlapped->hEvent);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return event;
}

}  // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped) {
    const auto port = detail::FindPort(file);
    if (!port) {
        return FALSE;
    }
    auto event = RequestEvent(buffer, bytesToRead, overlapped);
    if (!event) {
        return FALSE;
    }
    return port->Read(static_cast<char*>(buffer), bytesToRead, bytesRead, *overlapped, std::move(event));
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, OVERLAPPED* overlapped) {
    const auto port = detail::FindPort(file);
    if (!port) {
        return FALSE;
    }
    auto event = RequestEvent(buffer, bytesToWrite, overlapped);
    if (!event) {
        return FALSE;
    }
    return port->Write(static_cast<const char*>(buffer), bytesToWrite, bytesWritten, *overlapped,
                       std::move(event));
}

BOOL GetOverlappedResult(HANDLE /*file*/, OVERLAPPED* overlapped, DWORD* bytesTransferred, BOOL wait) {
    // The record alone tells the outcome: a request on a port closed meanwhile has ended as aborted.
    if (overlapped == nullptr || bytesTransferred == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    using detail::StatusOf;
    while (StatusOf(*overlapped) == ERROR_IO_PENDING) {
        if (!wait || overlapped->hEvent == nullptr) {
            SetLastError(wait ? ERROR_INVALID_PARAMETER : ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // The event is reset when the request starts to wait and set only once it has ended; the
        // wait carries the request on, and a terminated thread leaves it at once.
        if (WaitForSingleObject(overlapped->hEvent, INFINITE) == WAIT_FAILED) {
            return FALSE;
        }
    }
    *bytesTransferred = static_cast<DWORD>(overlapped->InternalHigh);
    const DWORD status = StatusOf(*overlapped);
    SetLastError(status);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CancelIo(HANDLE file) {
    const auto port = detail::FindPort(file);
    if (!port) {
        return FALSE;
    }
    port->CancelCallersRequests();
    return TRUE;
}
