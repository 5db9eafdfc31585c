#include "atlines/LineHandlers.h"

namespace {

// +ZSNT values are single digits.
constexpr std::size_t kSettingWidth = 3;

struct NetworkState {
    std::string_view text;
    NetworkType type;
};

// Searched in this order, the first found wins, in any letter case (firmware writes "Limited
// Service"); a combined text such as "GPRS/EDGE" reads as GPRS.
constexpr NetworkState kNetworkStates[] = {
    {"NO SERVICE", NT_NONE}, {"LIMITED SERVICE", NT_NONE}, {"GPRS", NT_GPRS},
    {"GSM", NT_GSM},         {"UMTS", NT_WCDMA},           {"EDGE", NT_EDGE},
    {"HSDPA", NT_HSDPA},
};

}  // namespace

void OnZteSystemConfig(const AtTokens& tokens, StatusNotices& out) {
    const std::string_view mode = SettingField(tokens, 2, kSettingWidth);
    const std::string_view preference = SettingField(tokens, 4, kSettingWidth);
    int index = MODE_ANY;
    if (mode == "1") {
        index = MODE_2G_ONLY;
    } else if (mode == "2") {
        index = MODE_3G_ONLY;
    }
    // A preferred acquisition order wins over the mode.
    if (preference == "1") {
        index = MODE_2G_PREFERRED;
    } else if (preference == "2") {
        index = MODE_3G_PREFERRED;
    }
    out.SendValue(MS_MODE_PREF, index);
}

void OnZteSystemMode(const AtTokens& tokens, StatusNotices& out) {
    const char* token = tokens.Token(2);
    const std::string_view state = token == nullptr ? std::string_view{} : token;
    NetworkType type = NT_NONE;
    for (const NetworkState& known : kNetworkStates) {
        if (ContainsIgnoreCase(state, known.text)) {
            type = known.type;
            break;
        }
    }
    out.Post(MS_NETWORK_TYPE, type);
}
