#include "profiles/ModemPort.h"

namespace tovisk::profiles {

// Not known yet: the per-product table of the sticks' modem interfaces comes with the device
// layer (setupapi::ModemPortForControlPort), which this is to call. Until then the user types it.
std::wstring ModemPortFor(const std::wstring& /*controlPort*/) {
    return {};
}

}  // namespace tovisk::profiles
