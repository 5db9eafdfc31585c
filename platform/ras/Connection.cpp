#include "ras/detail/Connection.h"

#include "ras/detail/ConnectionTable.h"

namespace tovisk::ras::detail {

namespace {

// How long a hang-up waits for a notifier that is running on the service's thread. The system's
// notifier only posts a message, so this is never reached unless the notifier hangs.
constexpr std::chrono::seconds kNotifierBound{3};

}  // namespace

Connection::Connection(RasDialFunc notifier) : m_notifier(notifier) {}

DWORD Connection::HangUp() {
    if (const DWORD refusal = RefuseHangUp()) {
        return refusal;
    }
    if (!StopNotifications()) {
        return ERROR_INVALID_HANDLE;
    }
    Connections().Remove(m_handle);
    EndLink();
    return 0;
}

void Connection::GetStatus(RASCONNSTATE& state, DWORD& error) const {
    std::lock_guard lock(m_stateLock);
    state = m_state;
    error = m_error;
}

void Connection::Notify(RASCONNSTATE state, DWORD error) {
    Deliver(state, error, false);
}

void Connection::ReportEnd(DWORD error) {
    // Forgotten first: a hang-up that comes now misses the handle, so exactly one of the two (this
    // report or the hang-up's own) tells the dialler that the link is down.
    Connections().Remove(m_handle);
    Deliver(RASCS_Disconnected, error, true);
}

bool Connection::ConnectedSince(Clock::time_point& since) const {
    std::lock_guard lock(m_stateLock);
    since = m_connectedAt;
    return m_connected;
}

bool Connection::StopNotifications() {
    std::unique_lock lock(m_notifyLock);
    if (m_stopped) {
        return false;
    }
    // Stopped first, so that no further report starts while the one under way is waited for.
    m_stopped = true;
    (void)m_notifierReturned.wait_for(lock, kNotifierBound, [this] {
        return m_notifyingThread == std::thread::id() || m_notifyingThread == std::this_thread::get_id();
    });
    return !m_endReported;
}

void Connection::Deliver(RASCONNSTATE state, DWORD error, bool ends) {
    {
        std::lock_guard lock(m_stateLock);
        m_state = state;
        m_error = error;
        if (state == RASCS_Connected && error == 0) {
            m_connected = true;
            m_connectedAt = Clock::now();
        }
        if (ends) {
            m_connected = false;
        }
    }
    // Reports come from the service's thread only, one at a time.
    {
        std::lock_guard lock(m_notifyLock);
        if (m_stopped) {
            return;
        }
        m_endReported = m_endReported || ends;
        m_notifyingThread = std::this_thread::get_id();
    }
    m_notifier(0, state, error);
    {
        std::lock_guard lock(m_notifyLock);
        m_notifyingThread = std::thread::id();
    }
    m_notifierReturned.notify_all();
}

}  // namespace tovisk::ras::detail
