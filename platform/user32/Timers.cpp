// Window timers and mouse-leave tracking.
#include <QTimer>
#include <algorithm>

#include "user32/detail/NativeWindow.h"
#include "win32/Errors.h"

using tovisk::user32::detail::NativeOf;
using tovisk::user32::detail::NativeWindow;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* timerProc) {
    NativeWindow* native = NativeOf(window);
    // Only window timers are offered: the system never passes a callback.
    if (native == nullptr || timerProc != nullptr || id == 0) {
        return 0;
    }
    // A timer object lives as long as its window: handlers kill and restart timers from inside the
    // timer's own WM_TIMER, where the object must not go away.
    std::unique_ptr<QTimer>& timer = native->timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout,
                         [window, id] { ::SendMessageW(window, WM_TIMER, id, 0); });
    }
    timer->start(static_cast<int>(std::min<UINT>(milliseconds, 0x7FFFFFFF)));
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr) {
        return FALSE;
    }
    const auto found = native->timers.find(id);
    if (found == native->timers.end() || !found->second->isActive()) {
        return FALSE;
    }
    found->second->stop();
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
    if (request == nullptr || request->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    NativeWindow* native = NativeOf(request->hwndTrack);
    if (native == nullptr || !native->IsTopLevel() || (request->dwFlags & TME_LEAVE) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    native->trackingLeave = (request->dwFlags & TME_CANCEL) == 0;
    return TRUE;
}
