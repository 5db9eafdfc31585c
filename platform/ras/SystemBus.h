// Whether a name is owned on the system's message bus, asked in a bounded time: for the hint that
// ModemManager holds the stick's ports.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::ras {

// The bus's socket (default /run/dbus/system_bus_socket); empty: there is no bus.
void SetSystemBusSocket(std::string path);

// True only when the bus says the name has an owner; false when there is no bus, it refuses us or
// it does not answer within about a second.
bool SystemBusHasOwner(std::string_view name);

}  // namespace tovisk::ras
