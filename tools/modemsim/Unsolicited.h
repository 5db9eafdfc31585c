// The reports a stick sends by itself: signal, network mode and service state, the boot report that
// Huawei firmware repeats, ZTE's network-state reports.
#pragma once

#include <string>
#include <vector>

#include "modemsim/ModemState.h"
#include "modemsim/Profile.h"

namespace modemsim {

class UnsolicitedReports {
public:
    explicit UnsolicitedReports(const Profile& profile) : m_profile(profile) {}

    // The reports of the next period, in order. The signal report also sets the level that +CSQ
    // then answers, as on a real stick.
    std::vector<std::string> Next(ModemState& state);

    // What the stick sends when its preferences moved it to another radio network.
    std::vector<std::string> NetworkChange(const ModemState& state) const;

private:
    std::string SystemMode(const ModemState& state) const;

    const Profile& m_profile;
    unsigned m_period = 0;
};

}  // namespace modemsim
