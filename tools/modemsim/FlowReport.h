// ^DSFLOWRPT, the traffic report Huawei and ZTE sticks send while a data call is up: seconds
// connected, send and receive rates, send and receive totals and the two negotiated QoS rates.
#pragma once

#include <chrono>
#include <string>

namespace modemsim {

class FlowReport {
public:
    using Clock = std::chrono::steady_clock;

    // A new call: duration and totals start from zero.
    void Start(Clock::time_point now);
    // The report line at `now`; totals grow by the current rates over the time since the last one.
    std::string Next(Clock::time_point now);

private:
    Clock::time_point m_start;
    Clock::time_point m_last;
    unsigned long long m_sent = 0;
    unsigned long long m_received = 0;
    unsigned m_period = 0;
};

}  // namespace modemsim
