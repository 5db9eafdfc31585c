// GetVersionExW and the version that it reports.
#include <atomic>

#include "win32/Kernel.h"

namespace {

// The platform release the system's version checks expect of a current machine.
std::atomic<DWORD> g_major{6};
std::atomic<DWORD> g_minor{1};

constexpr DWORD kPlatformNt = 2;

}  // namespace

BOOL GetVersionExW(OSVERSIONINFOW* info) {
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *info = OSVERSIONINFOW{};
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    info->dwMajorVersion = g_major;
    info->dwMinorVersion = g_minor;
    info->dwPlatformId = kPlatformNt;
    return TRUE;
}

namespace tovisk::win32 {

void SetReportedVersion(DWORD major, DWORD minor) {
    g_major = major;
    g_minor = minor;
}

}  // namespace tovisk::win32
