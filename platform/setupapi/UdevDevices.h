// The machine's serial devices as udev knows them.
#pragma once

#include <vector>

#include "setupapi/SerialDevice.h"

namespace tovisk::setupapi {

// False when TOVISK_SERIAL_UDEV is "0": the machine's own ports are then left out, so that tests
// see only the ports they list.
bool UdevSourceEnabled();

// Every tty with a parent device, except serial-core ports with no UART behind them; PortName is
// the tty name. None when udev cannot be read.
std::vector<SerialDevice> ListUdevDevices();

}  // namespace tovisk::setupapi
