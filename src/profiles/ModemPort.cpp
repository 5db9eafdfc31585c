#include "profiles/ModemPort.h"

namespace tovisk::profiles {

// Not known yet: the table of the sticks' modem interfaces comes with the device layer.
std::wstring ModemPortFor(const std::wstring& /*controlPort*/) {
    return {};
}

}  // namespace tovisk::profiles
