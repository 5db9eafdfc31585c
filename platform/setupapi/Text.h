// Text from the outside (udev strings, the device-list file) into wide text.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::platform::setupapi {

// Decodes UTF-8; a byte that does not start a valid sequence reads as Latin-1, so nothing is lost.
std::wstring Widen(std::string_view text);

}  // namespace tovisk::platform::setupapi
