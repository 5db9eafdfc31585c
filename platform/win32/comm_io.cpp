// Overlapped I/O on ports: ReadFile, WriteFile, GetOverlappedResult, CancelIo.
#include "win32/detail/CommPort.h"
#include "win32/kernel.h"

using tovisk::platform::detail::FindPort;

namespace {

// Only overlapped requests are supported: every port is opened for them.
bool ValidRequest(const void* buffer, DWORD size, const OVERLAPPED* overlapped) {
    if (overlapped == nullptr || (buffer == nullptr && size > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped) {
    const auto port = FindPort(file);
    if (!port || !ValidRequest(buffer, bytesToRead, overlapped)) {
        return FALSE;
    }
    return port->Read(static_cast<char*>(buffer), bytesToRead, bytesRead, *overlapped);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, OVERLAPPED* overlapped) {
    const auto port = FindPort(file);
    if (!port || !ValidRequest(buffer, bytesToWrite, overlapped)) {
        return FALSE;
    }
    return port->Write(static_cast<const char*>(buffer), bytesToWrite, bytesWritten, *overlapped);
}

BOOL GetOverlappedResult(HANDLE /*file*/, OVERLAPPED* overlapped, DWORD* bytesTransferred, BOOL wait) {
    // The record alone tells the outcome: a request on a port closed meanwhile has ended as aborted.
    if (overlapped == nullptr || bytesTransferred == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    using tovisk::platform::detail::StatusOf;
    while (StatusOf(*overlapped) == ERROR_IO_PENDING) {
        if (!wait || overlapped->hEvent == nullptr) {
            SetLastError(wait ? ERROR_INVALID_PARAMETER : ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // The event is reset when the request is issued and set only once it has ended; a
        // terminated thread leaves this wait at once.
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
    const auto port = FindPort(file);
    if (!port) {
        return FALSE;
    }
    port->CancelCallersRequests();
    return TRUE;
}
