#include "modemsim/FlowReport.h"

#include <array>

#include "modemsim/Text.h"

namespace modemsim {

namespace {

// Bytes per second of a light browsing session, varying from report to report.
constexpr std::array<unsigned long long, 5> kReceiveRates{24576, 31744, 18432, 40960, 27648};
constexpr std::array<unsigned long long, 5> kSendRates{3072, 4096, 2048, 5120, 3584};
// 0003E800 is the 256000 bytes/s that real sticks report as both QoS rates.
constexpr unsigned long long kQosRate = 256000;

}  // namespace

void FlowReport::Start(Clock::time_point now) {
    m_start = now;
    m_last = now;
    m_sent = 0;
    m_received = 0;
    m_period = 0;
}

std::string FlowReport::Next(Clock::time_point now) {
    const unsigned long long receiveRate = kReceiveRates[m_period % kReceiveRates.size()];
    const unsigned long long sendRate = kSendRates[m_period % kSendRates.size()];
    ++m_period;
    const auto sinceLast = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count();
    const auto elapsedMs = static_cast<unsigned long long>(sinceLast > 0 ? sinceLast : 0);
    m_last = now;
    m_received += receiveRate * elapsedMs / 1000;
    m_sent += sendRate * elapsedMs / 1000;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - m_start).count();
    return "^DSFLOWRPT:" + Hex(static_cast<unsigned long long>(seconds), 8) + "," + Hex(sendRate, 8) + "," +
           Hex(receiveRate, 8) + "," + Hex(m_sent, 16) + "," + Hex(m_received, 16) + "," + Hex(kQosRate, 8) +
           "," + Hex(kQosRate, 8);
}

}  // namespace modemsim
