/*
 * Decides whether a profile's values have a form that may be written into pppd's files, looking
 * only at the text and never at the disk. CheckProfile runs the check for each field and then adds
 * a rule that spans two of them. A check returns the first reason it meets, and an empty text
 * means accepted, so callers test the result with empty(). Characters are compared as plain ASCII
 * ranges, so the locale plays no part.
 */
#include "ProfileRules.h"

#include <algorithm>

namespace tovisk::peerwriter {
namespace {

// Like the APN, label and credential limits below, this number is also spelled out in a refusal
// text, so the two must change together.
constexpr std::size_t kMaxNameLength = 32;
// TS 23.003 caps the network identifier at 63 octets per label and the APN at 100.
constexpr std::size_t kMaxApnLength = 100;
constexpr std::size_t kMaxLabelLength = 63;
// pppd keeps names and secrets in buffers of 256 with the terminator; passwordfd.so reads 255.
constexpr std::size_t kMaxCredentialLength = 255;
// by-id names are udev's "<bus>-<vendor>_<model>_<serial>-if<nn>-port<n>"; none comes near this.
constexpr std::size_t kMaxByIdLength = 200;

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One to three digits: "0" and "999" pass, "1000" does not. The empty text needs its own test,
// because all_of accepts an empty range.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The allowed characters leave out '/', which keeps the entry a single name directly inside the
// by-id folder. "." and ".." are made of allowed characters and so are refused by name.
bool IsByIdEntry(std::string_view entry) {
    if (entry.empty() || entry.size() > kMaxByIdLength || entry == "." || entry == "..") {
        return false;
    }
    return std::all_of(entry.begin(), entry.end(), [](char c) {
        return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-' || c == ':' || c == '+';
    });
}

}  // namespace

// The empty name must be refused first, since front() needs a character. The name later becomes a
// file name and also stands unquoted in the peer file, where a space would split it.
std::string CheckName(std::string_view name) {
    if (name.empty()) {
        return "the profile name is empty";
    }
    if (name.size() > kMaxNameLength) {
        return "the profile name is longer than 32 characters";
    }
    if (name == "." || name == "..") {
        return "the profile name may not be \".\" or \"..\"";
    }
    if (name.front() == '-') {
        return "the profile name may not start with '-'";
    }
    const bool plain = std::all_of(
        name.begin(), name.end(), [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-'; });
    if (!plain) {
        return "the profile name may hold only letters, digits, '.', '_' and '-'";
    }
    return {};
}

std::string CheckApn(std::string_view apn) {
    if (apn.empty()) {
        return "the access point name is empty";
    }
    if (apn.size() > kMaxApnLength) {
        return "the access point name is longer than 100 characters";
    }
    std::size_t label = 0;
    // The loop runs one step past the end and treats that step as a closing dot, so the last label
    // is tested like the others. "a..b" fails at the second dot with label at 0, and "a." fails at
    // i == 2. The size test comes first, so apn[i] is not read at the end.
    for (std::size_t i = 0; i <= apn.size(); ++i) {
        if (i == apn.size() || apn[i] == '.') {
            if (label == 0) {
                return "the access point name has an empty label (a leading, trailing or double dot)";
            }
            label = 0;
        } else if (IsAsciiAlnum(apn[i]) || apn[i] == '-') {
            if (++label > kMaxLabelLength) {
                return "the access point name has a label longer than 63 characters";
            }
        } else {
            return "the access point name may hold only letters, digits, '-' and '.'";
        }
    }
    return {};
}

std::string CheckCredential(std::string_view what, std::string_view value) {
    if (value.size() > kMaxCredentialLength) {
        return std::string(what) + " is longer than 255 characters";
    }
    for (const char c : value) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The
        // unsigned value lets UTF-8 letters through.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r') {
            return std::string(what) + " may not hold a line end";
        }
        if (c == '"' || c == '\'' || c == '\\') {
            return std::string(what) + " may not hold quotes or backslashes";
        }
        if (byte < 0x20 || byte == 0x7f) {
            return std::string(what) + " may not hold control characters";
        }
    }
    return {};
}

std::string CheckDeviceForm(std::string_view device) {
    constexpr std::string_view kUsb = "/dev/ttyUSB";
    constexpr std::string_view kAcm = "/dev/ttyACM";
    constexpr std::string_view kById = "/dev/serial/by-id/";
    if (device.starts_with(kUsb) && IsDigits(device.substr(kUsb.size()))) {
        return {};
    }
    if (device.starts_with(kAcm) && IsDigits(device.substr(kAcm.size()))) {
        return {};
    }
    if (device.starts_with(kById) && IsByIdEntry(device.substr(kById.size()))) {
        return {};
    }
    return "the modem port must be /dev/ttyUSB<n>, /dev/ttyACM<n> or a /dev/serial/by-id/ entry";
}

std::string CheckProfile(const Profile& profile) {
    // All five checks run while the list is built; the loop then picks the first reason in this
    // order.
    for (const std::string& reason : {CheckName(profile.name), CheckDeviceForm(profile.device),
                                      CheckApn(profile.apn), CheckCredential("the user name", profile.user),
                                      CheckCredential("the password", profile.password)}) {
        if (!reason.empty()) {
            return reason;
        }
    }
    if (profile.hasPassword && profile.user.empty()) {
        return "a plan password needs the plan's user name";
    }
    return {};
}

}  // namespace tovisk::peerwriter
