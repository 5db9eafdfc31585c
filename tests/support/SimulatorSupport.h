// A simulated stick on a pseudo-terminal for the driver tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modemsim/Simulator.h"

inline std::unique_ptr<modemsim::Simulator> StartStick(const modemsim::Options& options) {
    auto stick = std::make_unique<modemsim::Simulator>(options);
    EXPECT_TRUE(stick->Start());
    return stick;
}

inline std::unique_ptr<modemsim::Simulator> StartStick(modemsim::Dialect dialect,
                                                       int reportIntervalMs = 2000) {
    modemsim::Options options;
    options.dialect = dialect;
    options.reportIntervalMs = reportIntervalMs;
    return StartStick(options);
}

// The port name a driver is given for the stick: its absolute path.
inline std::wstring PortOf(const modemsim::Simulator& stick) {
    const std::string path = stick.PortPath();
    return std::wstring(path.begin(), path.end());
}
