// Event objects: CreateEventW, SetEvent, ResetEvent.
#include <algorithm>

#include "win32/Kernel.h"
#include "win32/detail/Event.h"
#include "win32/detail/Kernel.h"

namespace tovisk::win32::detail {

void Event::Satisfy() {
    if (!m_manualReset) {
        m_signalled = false;
    }
}

void Event::Set() {
    m_signalled = true;
    WakeWaiters();
}

void Event::CollectIo(std::vector<ActiveIo>& io) const {
    for (const Attachment& attachment : m_io) {
        const bool known = std::any_of(io.begin(), io.end(), [&](const ActiveIo& active) {
            return active.source.get() == attachment.key && active.direction == attachment.direction;
        });
        if (known) {
            continue;
        }
        if (auto source = attachment.source.lock()) {
            io.push_back({std::move(source), attachment.direction});
        }
    }
}

void Event::Attach(const std::shared_ptr<IoSource>& source, IoDirection direction) {
    m_io.push_back({source.get(), source, direction});
}

void Event::Detach(const IoSource* source, IoDirection direction) {
    const auto found = std::find_if(m_io.begin(), m_io.end(), [&](const Attachment& attachment) {
        return attachment.key == source && attachment.direction == direction;
    });
    if (found != m_io.end()) {
        m_io.erase(found);
    }
}

}  // namespace tovisk::win32::detail

namespace {

using tovisk::win32::detail::Event;

// Applies `change` to the event behind `handle` under the kernel lock.
template <class Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
    const auto event = tovisk::win32::detail::LookupAs<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    tovisk::win32::detail::KernelGuard lock(tovisk::win32::detail::KernelLock());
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
    return tovisk::win32::detail::RegisterObject(
        std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    return ChangeEvent(event, [](Event& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event) {
    return ChangeEvent(event, [](Event& e) { e.Reset(); });
}
