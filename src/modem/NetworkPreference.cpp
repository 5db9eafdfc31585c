#include "modem/NetworkPreference.h"

#include <cstdio>

#include "atlines/SysCfgBands.h"
#include "modem/Modem.h"

namespace {

// "AT^SYSCFG=<mode>,<acquisition order>," by mode preference: 13 is GSM only, 14 WCDMA only,
// 2 automatic with the order 1 (GSM first), 2 (WCDMA first) or 0 (automatic).
constexpr const char* kModeOpenings[] = {
    "AT^SYSCFG=13,1,", "AT^SYSCFG=2,1,", "AT^SYSCFG=14,2,", "AT^SYSCFG=2,2,", "AT^SYSCFG=2,0,",
};

static_assert(std::size(kModeOpenings) == std::size(kModePreferenceNames));

// Both commands are built in a buffer of this size, NUL included.
constexpr std::size_t kCommandBufferSize = 128;

bool InRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace

int SendNetworkPreference(CModem* driver, int mode, int band) {
    if (driver == nullptr || !InRange(mode, std::size(kModeOpenings)) ||
        !InRange(band, std::size(kSysCfgBandMasks))) {
        return 0;
    }
    // After the band mask, 2 and 4 leave roaming and the service domain as they are.
    char command[kCommandBufferSize];
    std::snprintf(command, sizeof command, "%s%08X,2,4\r\n", kModeOpenings[mode],
                  static_cast<unsigned>(kSysCfgBandMasks[band]));
    driver->SendCommand(command);
    return 1;
}

bool IsValidApn(const std::wstring& apn) {
    if (apn.size() > kMaxApnLength) {
        return false;
    }
    for (const wchar_t c : apn) {
        if (c < L' ' || c > L'~' || c == L'"') {
            return false;
        }
    }
    return true;
}

int SendApn(CModem* driver, const std::wstring& apn) {
    if (driver == nullptr || apn.empty() || !IsValidApn(apn)) {
        return 0;
    }
    // Every character is printable ASCII by now, so each maps to one byte.
    const std::string name(apn.begin(), apn.end());
    char command[kCommandBufferSize];
    std::snprintf(command, sizeof command, "AT+CGDCONT=1,\"IP\",\"%s\"\r\n", name.c_str());
    driver->SendCommand(command);
    return 1;
}
