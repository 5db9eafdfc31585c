// The sticks on the machine's USB bus that are not modems yet, as udev knows them.
#pragma once

#include <vector>

#include "setupapi/UnreadyStick.h"

namespace tovisk::setupapi {

// Every USB device ClassifyUsbDevice takes for an unready stick, against KnownStorageModeIds. None
// while the udev source is off (SetUdevSourceEnabled) or udev cannot be read.
std::vector<UnreadyStick> ListUnreadySticks();

}  // namespace tovisk::setupapi
