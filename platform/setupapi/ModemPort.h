// The stick's modem (data) port, which pppd opens, found from its control port as the stick has
// them now: USB serial numbers change between plug-ins, so a peer file's /dev/ttyUSB0 may name
// nothing, or another port, by the time it is dialled.
#pragma once

#include <string>

namespace tovisk::setupapi {

// The stick's modem (data) port for the tty of its control port (e.g. L"ttyUSB2"): a stable
// /dev/serial/by-id path when there is one, else /dev/ttyUSBn; empty when not known.
std::wstring ModemPortForControlPort(const std::wstring& controlPortName);

// Where the lookup reads, for tests: the sysfs root (default /sys) and the device folder (default
// /dev).
void SetModemPortFolders(std::string sysfsRoot, std::string deviceFolder);

}  // namespace tovisk::setupapi
