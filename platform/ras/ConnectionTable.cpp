#include "ras/detail/ConnectionTable.h"

namespace tovisk::ras::detail {

HRASCONN ConnectionTable::Add(std::shared_ptr<Connection> connection) {
    std::lock_guard lock(m_lock);
    const std::uintptr_t key = ++m_lastHandle;
    // A handle is a number that is only ever looked up, never dereferenced.
    auto* handle = reinterpret_cast<HRASCONN>(key);  // NOLINT(performance-no-int-to-ptr)
    connection->SetHandle(handle);
    m_connections.emplace(key, std::move(connection));
    return handle;
}

std::shared_ptr<Connection> ConnectionTable::Find(HRASCONN handle) const {
    std::lock_guard lock(m_lock);
    const auto found = m_connections.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == m_connections.end() ? nullptr : found->second;
}

void ConnectionTable::Remove(HRASCONN handle) {
    std::shared_ptr<Connection> removed;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_connections.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == m_connections.end()) {
            return;
        }
        removed = std::move(found->second);
        m_connections.erase(found);
    }
    // `removed` may be the last owner; its destructor runs outside the lock.
}

ConnectionTable& Connections() {
    // Never destroyed: connections may still be up, and reporting, while the process exits.
    static auto* table = new ConnectionTable;
    return *table;
}

}  // namespace tovisk::ras::detail
