// For implementers inside the layer: the errors that the calls on a port's descriptor report.
#pragma once

#include "win32/Types.h"
#include "win32/UniqueFd.h"

namespace tovisk::win32::detail {

// The error code that a failed open, read or write of a port reports for `errnoValue`.
DWORD CommError(int errnoValue);

// What a tty's read or write answers once its device has gone: a USB modem pulled out (ENODEV,
// ENXIO) or a closed pseudo-terminal master (EIO).
bool IsDeviceGone(int errnoValue);

}  // namespace tovisk::win32::detail
