// The machine's serial devices as udev knows them.
#pragma once

#include <vector>

#include "setupapi/SerialDevice.h"

namespace tovisk::platform::setupapi {

// Every tty with a parent device, except serial-core ports with no UART behind them; PortName is
// the tty name. None when udev cannot be read.
std::vector<SerialDevice> ListUdevDevices();

}  // namespace tovisk::platform::setupapi
