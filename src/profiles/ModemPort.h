// The stick's data port for a new profile, from its control port; empty when it is not known, and
// the user types it.
#pragma once

#include <string>

namespace tovisk::profiles {

std::wstring ModemPortFor(const std::wstring& controlPort);

}  // namespace tovisk::profiles
