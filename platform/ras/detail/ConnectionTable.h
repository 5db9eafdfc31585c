// For implementers inside the layer: the live connections by handle. Handles are never reused, so
// a stale handle can only miss, never reach another connection.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "ras/detail/Connection.h"

namespace tovisk::ras::detail {

class ConnectionTable {
public:
    HRASCONN Add(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> Find(HRASCONN handle) const;
    void Remove(HRASCONN handle);

private:
    mutable std::mutex m_lock;
    std::uintptr_t m_lastHandle = 0;
    std::map<std::uintptr_t, std::shared_ptr<Connection>> m_connections;
};

ConnectionTable& Connections();

}  // namespace tovisk::ras::detail
