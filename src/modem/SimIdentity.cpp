/*
 * Keeps the two SIM answers behind one lock: OnSimReady returns true once and opens the gate,
 * OnLine drops lines until then, and Get returns a copy.
 */
#include "modem/SimIdentity.h"

#include <mutex>
#include <utility>

#include "atlines/AtLine.h"

bool CSimIdentity::OnSimReady() {
    std::lock_guard guard(m_lock);
    return !std::exchange(m_asked, true);
}

bool CSimIdentity::OnLine(std::string_view line, bool imsiAsked) {
    std::lock_guard guard(m_lock);
    if (!m_asked) {
        return false;
    }
    if (imsiAsked) {
        if (std::optional<std::string> imsi = ImsiFromLine(line)) {
            m_identity.imsi = std::move(*imsi);
            return true;
        }
    }
    if (TrimBlanks(line).starts_with(kSimAccessPrefix)) {
        // An answer without a readable length stores 0 and still counts as handled.
        m_identity.mncLength = MncLengthFromEfAd(line).value_or(0);
        return true;
    }
    return false;
}

SimIdentity CSimIdentity::Get() const {
    std::lock_guard guard(m_lock);
    return m_identity;
}
