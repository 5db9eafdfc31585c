// Event objects: CreateEventW, SetEvent, ResetEvent.
#include "win32/detail/Event.h"
#include "win32/detail/Kernel.h"
#include "win32/kernel.h"

namespace tovisk::platform::detail {

void Event::Satisfy() {
    if (!m_manualReset) {
        m_signalled = false;
    }
}

void Event::Set() {
    m_signalled = true;
    WakeWaiters();
}

}  // namespace tovisk::platform::detail

namespace {

using tovisk::platform::detail::Event;

// Applies `change` to the event behind `handle` under the kernel lock.
template <class Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
    const auto event = tovisk::platform::detail::LookupAs<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    tovisk::platform::detail::KernelGuard lock(tovisk::platform::detail::KernelLock());
    change(*event);
    return TRUE;
}

}  // namespace

HANDLE CreateEventW(SECURITY_ATTRIBUTES* /*attributes*/, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    // Named events would be shared across processes; nothing here needs that, so refuse rather than
    // hand out a private event under a name that another caller expects to share.
    if (name != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return tovisk::platform::detail::RegisterObject(
        std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    return ChangeEvent(event, [](Event& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event) {
    return ChangeEvent(event, [](Event& e) { e.Reset(); });
}
