// For implementers inside the layer: a network interface's byte counters.
#pragma once

#include <cstdint>
#include <string>

namespace tovisk::ras::detail {

struct InterfaceCounters {
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
};

// From the interface folder set by tovisk::ras::pppd::SetInterfaceFolder; false when either counter
// cannot be read (the interface has gone).
bool ReadInterfaceCounters(const std::string& interfaceName, InterfaceCounters& counters);

}  // namespace tovisk::ras::detail
