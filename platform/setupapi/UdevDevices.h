// The machine's serial devices as udev knows them.
#pragma once

#include <vector>

#include "setupapi/SerialDevice.h"

namespace tovisk::setupapi {

// Whether the machine's own ports are listed (the default). Without them discovery sees only the
// device-list file's ports, as the demo and the tests want.
void SetUdevSourceEnabled(bool enabled);
bool UdevSourceEnabled();

// Every tty with a parent device, except serial-core ports with no UART behind them; PortName is
// the tty name. None when udev cannot be read.
std::vector<SerialDevice> ListUdevDevices();

}  // namespace tovisk::setupapi
