// The reports a stick sends by itself: signal, network mode and service state, the boot report that
// Huawei firmware repeats, ZTE's network-state reports.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "modemsim/ModemState.h"
#include "modemsim/Profile.h"

namespace modemsim {

class UnsolicitedReports {
public:
    UnsolicitedReports(const Profile& profile, bool signalWander = false)
        : m_profile(profile), m_signalWander(signalWander) {}

    // The reports of the next period, in order. The signal report also sets the level that +CSQ
    // then answers, as on a real stick.
    std::vector<std::string> Next(ModemState& state);

    // What the stick sends when its preferences moved it to another radio network.
    std::vector<std::string> NetworkChange(const ModemState& state) const;

private:
    std::string SystemMode(const ModemState& state) const;
    int NextSignalLevel(int level, unsigned period);

    const Profile& m_profile;
    const bool m_signalWander;
    // Seeded alike every time, so a wandering stick's reports are the same on every run.
    std::minstd_rand m_steps;
    unsigned m_period = 0;
};

}  // namespace modemsim
