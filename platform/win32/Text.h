// The system's conversions between wide text and the 8-bit text of Linux, modems and files.
// The 8-bit side is UTF-8; bytes that are not part of well-formed UTF-8 read as Latin-1, so no
// input is ever lost, cut or rejected.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::win32 {

// A character that is no Unicode scalar value (a lone surrogate, beyond U+10FFFF) becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace tovisk::win32
