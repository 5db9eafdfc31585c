#include "ui/ReconnectPlan.h"

#include <algorithm>
#include <array>

#include "ras/Ras.h"

namespace {

// Users of tools that give up after four tries complain: the last wait repeats.
constexpr std::array<unsigned, 4> kWaits{5, 10, 30, 60};

// pppd's exit statuses for options it refused (2: bad options, 3: not allowed to a non-root user).
constexpr std::array<DWORD, 2> kFinalPppdStatuses{2, 3};

}  // namespace

bool CReconnectPlan::IsFinal(DWORD error) {
    if (error == ERROR_AUTHENTICATION_FAILURE || error == ERROR_PASSWORD_TOO_LONG ||
        error == ERROR_PLUGIN_NEEDS_PEER_FILE || error == ERROR_CANNOT_FIND_PHONEBOOK_ENTRY) {
        return true;
    }
    return std::any_of(kFinalPppdStatuses.begin(), kFinalPppdStatuses.end(),
                       [error](DWORD status) { return error == ERROR_PPPD_EXIT_BASE + status; });
}

unsigned CReconnectPlan::Failed(DWORD error) {
    if (IsFinal(error) || (m_tries > 0 && m_attempts >= m_tries)) {
        Stop();
        return 0;
    }
    m_remaining = kWaits[std::min<std::size_t>(static_cast<std::size_t>(m_attempts), kWaits.size() - 1)];
    m_waiting = true;
    ++m_attempts;
    return m_remaining;
}

bool CReconnectPlan::Tick() {
    if (!m_waiting) {
        return false;
    }
    if (m_remaining > 0) {
        --m_remaining;
    }
    if (m_remaining == 0) {
        m_waiting = false;
        return true;
    }
    return false;
}
