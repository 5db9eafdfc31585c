// QueryDosDeviceW: the device file of a port name.
#include "win32/Comm.h"
#include "win32/Text.h"
#include "win32/detail/CommPath.h"

DWORD QueryDosDeviceW(LPCWSTR deviceName, LPWSTR targetPath, DWORD maxChars) {
    if (deviceName == nullptr || targetPath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto path = tovisk::win32::detail::CommDevicePath(deviceName);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const std::wstring target = tovisk::win32::FromUtf8(*path);
    // The name and the two nulls that end the list.
    const std::size_t written = target.size() + 2;
    if (written > maxChars) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    target.copy(targetPath, target.size());
    targetPath[target.size()] = L'\0';
    targetPath[target.size() + 1] = L'\0';
    return static_cast<DWORD>(written);
}
