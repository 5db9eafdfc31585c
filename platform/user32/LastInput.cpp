// The time of the last key or click the program's windows received. Pointer moves do not count: a
// person reading the window is not typing into it, and the pointer's comings and goings are told
// by WM_MOUSEMOVE and WM_MOUSELEAVE.
#include <atomic>

#include "user32/User32.h"
#include "user32/detail/InputClock.h"
#include "win32/Errors.h"
#include "win32/Kernel.h"

namespace tovisk::user32::detail {

namespace {

std::atomic<DWORD>& LastInputTime() {
    static std::atomic<DWORD> time{0};
    return time;
}

}  // namespace

void NoteInput(const QEvent& event) {
    if (event.type() == QEvent::KeyPress || event.type() == QEvent::MouseButtonPress) {
        LastInputTime() = GetTickCount();
    }
}

void ForgetInput() {
    constexpr DWORD kLongAgoMs = 24U * 60U * 60U * 1000U;
    LastInputTime() = GetTickCount() - kLongAgoMs;
}

}  // namespace tovisk::user32::detail

BOOL GetLastInputInfo(LASTINPUTINFO* info) {
    if (info == nullptr || info->cbSize != sizeof(LASTINPUTINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwTime = tovisk::user32::detail::LastInputTime();
    return TRUE;
}
