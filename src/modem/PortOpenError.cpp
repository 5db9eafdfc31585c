/*
 * Turns a failed port open into one sentence for the user. ReportPortOpenError resolves the port
 * name to its device path, asks FirstReportFor whether that path is new, and only then builds the
 * text, logs it and shows it. The error code picks between advice and a plain reason with its
 * number.
 */
#include "modem/PortOpenError.h"

#include <mutex>
#include <set>

#include "base/Log.h"
#include "win32/Comm.h"
#include "win32/Messages.h"

namespace {

// Room for any device path, the list's two nulls included.
constexpr DWORD kDevicePathChars = 512;

const wchar_t* SystemReason(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return L"there is no such device";
        case ERROR_DEVICE_NOT_CONNECTED:
            return L"the device is not connected";
        case ERROR_NOT_ENOUGH_MEMORY:
            return L"the system is out of resources";
        default:
            return L"the system reports a failure";
    }
}

// Whether this is the first report for `devicePath` in this run.
bool FirstReportFor(const std::wstring& devicePath) {
    static std::mutex lock;
    static std::set<std::wstring> reported;
    const std::lock_guard guard(lock);
    // Looking up and adding are one step under the lock, so of two threads reporting the same path
    // only one gets true. Paths are never taken out again.
    return reported.insert(devicePath).second;
}

}  // namespace

std::wstring PortOpenErrorText(const std::wstring& devicePath, DWORD error) {
    const std::wstring opening = L"Cannot open " + devicePath + L": ";
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return opening + L"permission denied. Add your user to the dialout group and log in again.";
        case ERROR_SHARING_VIOLATION:
            return opening + L"it is in use by another program, for example ModemManager.";
        default:
            return opening + SystemReason(error) + L" (error " + std::to_wstring(error) + L").";
    }
}

std::wstring DevicePathOf(const std::wstring& portName) {
    WCHAR path[kDevicePathChars];
    if (QueryDosDeviceW(portName.c_str(), path, kDevicePathChars) == 0) {
        return portName;
    }
    // The buffer holds a list of null-ended strings; the conversion stops at the first null, so
    // only the first entry is returned.
    return path;
}

void ReportPortOpenError(const std::wstring& portName, DWORD error) {
    const std::wstring devicePath = DevicePathOf(portName);
    // The error is not part of the key: a later failure of the same path with another code stays
    // silent too.
    if (!FirstReportFor(devicePath)) {
        return;
    }
    const std::wstring text = PortOpenErrorText(devicePath, error);
    CLog::Instance()->Write(L"Error : " + text + L"\n");
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK);
}
