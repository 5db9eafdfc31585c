#include "modemsim/Unsolicited.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace modemsim {

namespace {

// A stick on a desk: the level wanders a little around its start value.
constexpr std::array kSignalLevels{18, 19, 18, 17, 16, 15, 16, 17};

// A stick carried about: from "Poor" to "Excellent", never quite gone.
constexpr int kWanderLowest = 8;
constexpr int kWanderHighest = 30;
constexpr int kWanderLargestStep = 2;

// How often, in periods, the rarer reports come: Huawei repeats ^BOOT about every 30 s.
constexpr unsigned kModeEvery = 4;
constexpr unsigned kServiceEvery = 5;
constexpr unsigned kBootEvery = 10;

}  // namespace

std::vector<std::string> UnsolicitedReports::Next(ModemState& state) {
    const unsigned period = ++m_period;
    std::vector<std::string> reports;
    // A stick that is registered nowhere has no network mode to report.
    const bool registered = NetworkOf(state) != Network::None;
    if (m_profile.zteCommands) {
        if (registered && period % kModeEvery == 0) {
            reports.push_back(std::string("+ZPASR: \"") + ZteBearer(state) + "\"");
        }
        if (period % kBootEvery == 0) {
            reports.emplace_back("+ZUSIMR:2");
        }
        return reports;
    }
    const std::string colon = m_profile.caretColon;
    state.rssi = NextSignalLevel(state.rssi, period);
    reports.push_back("^RSSI:" + colon + std::to_string(state.rssi));
    if (registered && period % kModeEvery == 0) {
        reports.push_back(SystemMode(state));
    }
    if (period % kServiceEvery == 0) {
        // Service state 2 is full service, 1 limited (emergency calls only).
        reports.push_back("^SRVST:" + colon + (registered ? "2" : "1"));
    }
    if (period % kBootEvery == 0) {
        // The first field is the last eight digits of the IMEI.
        const char* imei = m_profile.imei;
        const std::size_t length = std::strlen(imei);
        reports.push_back("^BOOT:" + colon + (imei + (length > 8 ? length - 8 : 0)) + ",0,0,0,87");
    }
    return reports;
}

int UnsolicitedReports::NextSignalLevel(int level, unsigned period) {
    if (!m_signalWander) {
        return kSignalLevels[(period - 1) % kSignalLevels.size()];
    }
    // The generator's raw output, not a distribution, so every standard library takes the same steps.
    constexpr int kChoices = 2 * kWanderLargestStep + 1;
    const int next = level + static_cast<int>(m_steps() % kChoices) - kWanderLargestStep;
    if (next < kWanderLowest) {
        return std::min(kWanderLowest + (kWanderLowest - next), kWanderHighest);
    }
    if (next > kWanderHighest) {
        return std::max(kWanderHighest - (next - kWanderHighest), kWanderLowest);
    }
    return next;
}

std::vector<std::string> UnsolicitedReports::NetworkChange(const ModemState& state) const {
    if (m_profile.zteCommands) {
        return {std::string("+ZPASR: \"") + ZteBearer(state) + "\""};
    }
    return {"^SRVST:" + std::string(m_profile.caretColon) + "2", SystemMode(state)};
}

std::string UnsolicitedReports::SystemMode(const ModemState& state) const {
    // System mode 3 is GSM/GPRS with sub-mode 3 EDGE; system mode 5 is WCDMA, sub-mode 4 plain
    // WCDMA and 5 HSDPA once data flows.
    const char* mode = OnTwoG(state) ? "3,3" : (state.dataCall ? "5,5" : "5,4");
    return "^MODE:" + std::string(m_profile.caretColon) + mode;
}

}  // namespace modemsim
