// For implementers inside the layer: 8-bit text from Linux (file names, the environment) as wide
// text. Well-formed UTF-8 is decoded; any byte that is not part of a well-formed sequence reads as
// Latin-1, so no name is ever lost or cut.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::ras::detail {

std::wstring FromUtf8(std::string_view text);

}  // namespace tovisk::ras::detail
