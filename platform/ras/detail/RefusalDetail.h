// For implementers inside the layer: the words beyond its code's text of why RasDialW refused.
#pragma once

#include <string>

namespace tovisk::ras::detail {

// Set by every dial a backend checks on this thread: empty when the refusal has no detail or the
// dial went ahead.
void SetRefusalDetail(const std::string& detail);

}  // namespace tovisk::ras::detail
