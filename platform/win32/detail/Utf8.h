// For implementers inside the layer: wide text to the 8-bit (UTF-8) form that Linux takes.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::platform::detail {

// A character that is no Unicode scalar value (a lone surrogate, beyond U+10FFFF) becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

}  // namespace tovisk::platform::detail
