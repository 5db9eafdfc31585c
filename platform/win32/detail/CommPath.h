// For implementers inside the layer: which file a port name stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovisk::win32::detail {

// "\\.\NAME" and "NAME" give /dev/NAME, "COMn" gives /dev/ttyS<n-1>, an absolute path stays as it is.
// Empty when the name is none of these: a plain name may not climb out of /dev ("../x", "a/b").
std::optional<std::string> CommDevicePath(std::wstring_view name);

}  // namespace tovisk::win32::detail
