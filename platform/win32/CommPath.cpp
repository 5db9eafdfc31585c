// Port names to device paths.
#include "win32/detail/CommPath.h"

#include "win32/Text.h"

namespace tovisk::win32::detail {

namespace {

constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

// n of "COMn", any case, n from 1 to 9999 without leading zeros.
std::optional<unsigned> ComNumber(std::wstring_view name) {
    if (name.size() < 4 || name.size() > 7) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const wchar_t c = name[i];
        const wchar_t upper = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
        if (upper != L"COM"[i]) {
            return std::nullopt;
        }
    }
    if (name[3] == L'0') {
        return std::nullopt;
    }
    unsigned number = 0;
    for (const wchar_t c : name.substr(3)) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<unsigned>(c - L'0');
    }
    return number;
}

// A name that can only mean a node directly in /dev: ASCII letters, digits, '_', '-', '.', and not
// starting with '.', so "." and ".." are out.
bool IsPlainDeviceName(std::wstring_view name) {
    if (name.empty() || name.front() == L'.') {
        return false;
    }
    for (const wchar_t c : name) {
        const bool alnum = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!alnum && c != L'_' && c != L'-' && c != L'.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> CommDevicePath(std::wstring_view name) {
    if (name.starts_with(kDevicePrefix)) {
        name.remove_prefix(kDevicePrefix.size());
    }
    if (name.starts_with(L'/')) {
        return ToUtf8(name);
    }
    if (const auto number = ComNumber(name)) {
        return "/dev/ttyS" + std::to_string(*number - 1);
    }
    if (!IsPlainDeviceName(name)) {
        return std::nullopt;
    }
    return "/dev/" + ToUtf8(name);
}

}  // namespace tovisk::win32::detail
