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
    std::unique_lock notifying(m_notifying, std::defer_lock);
    (void)notifying.try_lock_for(kNotifierBound);
    if (m_endReported) {
        return false;
    }
    return !m_stopped.exchange(true);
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
    std::lock_guard notifying(m_notifying);
    if (m_stopped) {
        return;
    }
    if (ends) {
        m_endReported = true;
    }
    m_notifier(0, state, error);
}

}  // namespace tovisk::ras::detail
