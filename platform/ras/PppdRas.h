// Settings of the pppd backend that tests need. The peer files' folder and the program are set
// through ras/RasBackend.h (SetPeersFolder, SetPppdProgram) and read at each call.
#pragma once

#include <string>

namespace tovisk::ras::pppd {

// The folder of network interfaces whose <name>/statistics/{tx_bytes,rx_bytes} give a link's byte
// counts (default /sys/class/net).
void SetInterfaceFolder(std::string folder);

}  // namespace tovisk::ras::pppd
