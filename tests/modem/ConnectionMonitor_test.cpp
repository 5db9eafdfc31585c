// The connection monitor of CModem against the simulated dial-up service, through a driver that
// only counts its Poll calls.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "atlines/status_codes.h"
#include "dialup/Dialup.h"
#include "dialup/PhonebookEntries.h"
#include "modem/Modem.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "support/DialupTestSupport.h"

namespace tovisk::dialup::test {
namespace {

using namespace std::chrono_literals;
namespace sim = tovisk::ras::sim;

class MonitorDriver : public CModem {
public:
    MonitorDriver(CWnd* owner, int period) : CModem(L"ttyTEST") {
        m_pOwner = owner;
        m_monitorPeriod = period;
    }
    ~MonitorDriver() override {
        if (m_monitorStarted) {
            SetEvent(m_hMonitorStop);
            WaitForSingleObject(m_hMonitorThread, 3000);
            CloseHandle(m_hMonitorThread);
            CloseHandle(m_hMonitorStop);
        }
    }

    int Initialize(CWnd* /*owner*/) override { return 1; }
    void ParseLine(const char* /*line*/) override {}
    void Poll() override { ++m_polls; }

    int Polls() const { return m_polls; }
    HANDLE StopEvent() const { return m_hMonitorStop; }
    HANDLE Thread() const { return m_hMonitorThread; }

private:
    std::atomic<int> m_polls = 0;
};

// One pass's five notifications, by code.
struct Sample {
    LPARAM uploaded;
    LPARAM downloaded;
    LPARAM duration;
    LPARAM uploadRate;
    LPARAM downloadRate;
    bool operator==(const Sample&) const = default;
};

void PrintTo(const Sample& s, std::ostream* out) {
    *out << '{' << s.uploaded << ", " << s.downloaded << ", " << s.duration << ", " << s.uploadRate << ", "
         << s.downloadRate << '}';
}

class ConnectionMonitorTest : public SimulatedDialupTest {
protected:
    void TearDown() override {
        m_driver.reset();
        SimulatedDialupTest::TearDown();
    }

    void StartMonitor(int period) {
        m_driver = std::make_unique<MonitorDriver>(m_owner.Wnd(), period);
        m_driver->StartMonitor();
    }

    // The samples posted so far; the codes of each pass must come in the order 4, 3, 0, 1, 2.
    std::vector<Sample> Samples() const {
        const std::vector<Message> posted = m_owner.Received(WM_MODEM_STATUS);
        std::vector<Sample> samples;
        for (std::size_t i = 0; i + 5 <= posted.size(); i += 5) {
            const UINT order[] = {MS_UPLOADED, MS_DOWNLOADED, MS_DURATION, MS_UPLOAD_RATE, MS_DOWNLOAD_RATE};
            for (std::size_t k = 0; k < 5; ++k) {
                EXPECT_EQ(posted[i + k].wParam, order[k]) << "notification " << i + k;
            }
            samples.push_back({posted[i].lParam, posted[i + 1].lParam, posted[i + 2].lParam,
                               posted[i + 3].lParam, posted[i + 4].lParam});
        }
        return samples;
    }

    bool WaitForSamples(std::size_t count) {
        return m_owner.PumpUntil(WM_MODEM_STATUS,
                                 [count](const auto& posted) { return posted.size() >= count * 5; });
    }

    std::unique_ptr<MonitorDriver> m_driver;
};

struct FirstSampleCase {
    const char* name;
    int period;
    sim::Sample read;
    Sample posted;
};

class FirstSampleTest : public ConnectionMonitorTest, public testing::WithParamInterface<FirstSampleCase> {};

// The previous totals start at 0, so the first rates are the totals divided by the period.
TEST_P(FirstSampleTest, PostsTotalsTimeAndRates) {
    sim::ScriptStatistics({GetParam().read});
    Connect();
    StartMonitor(GetParam().period);
    ASSERT_TRUE(WaitForSamples(1));
    EXPECT_EQ(Samples().front(), GetParam().posted);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, FirstSampleTest,
    testing::Values(
        FirstSampleCase{"OneSecond", 1000, {0, 3000, 9000, 65000}, {3000, 9000, 65, 3000, 9000}},
        FirstSampleCase{
            "TwoSecondsHalveTheRates", 2000, {0, 3001, 9001, 65000}, {3001, 9001, 65, 1500, 4500}},
        FirstSampleCase{"ConnectTimeIsCutToWholeSeconds", 1000, {0, 10, 20, 1999}, {10, 20, 1, 10, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionMonitorTest, NothingIsPostedWhileDownButPollRunsEachPeriod) {
    StartMonitor(1000);
    // Pumping until the poll a period after the first, however late the thread starts.
    EXPECT_TRUE(m_owner.PumpUntil(WM_MODEM_STATUS, [this](const auto&) { return m_driver->Polls() >= 2; }));
    EXPECT_TRUE(m_owner.Received(WM_MODEM_STATUS).empty());
}

TEST_F(ConnectionMonitorTest, PollRunsOncePerPassWhileConnected) {
    Connect();
    StartMonitor(1000);
    ASSERT_TRUE(WaitForSamples(2));
    const int polls = m_driver->Polls();
    EXPECT_GE(polls, 1);
    EXPECT_LE(polls, 2);
}

TEST_F(ConnectionMonitorTest, FailedReadBetweenTwoGoodOnesRepeatsTheTotalsWithRatesOfZero) {
    sim::ScriptStatistics(
        {{0, 1000, 2000, 5000}, {ERROR_STATISTICS_UNAVAILABLE, 0, 0, 0}, {0, 4000, 8000, 7000}});
    Connect();
    StartMonitor(1000);
    ASSERT_TRUE(WaitForSamples(3));
    const std::vector<Sample> samples = Samples();
    EXPECT_EQ(samples[0], (Sample{1000, 2000, 5, 1000, 2000}));
    EXPECT_EQ(samples[1], (Sample{1000, 2000, 5, 0, 0}));
    EXPECT_EQ(samples[2], (Sample{4000, 8000, 7, 3000, 6000}));
}

// The totals arrive whole; the rates come from the low 32 bits, which stay exact across 2^32.
TEST_F(ConnectionMonitorTest, TotalsPastFourGibibytesArriveWholeAndRatesStayExactAcrossTheBoundary) {
    sim::ScriptStatistics({{0, 4294967000, 5368709120, 60000}, {0, 4294967896, 5368718120, 61000}});
    Connect();
    StartMonitor(1000);
    ASSERT_TRUE(WaitForSamples(2));
    const std::vector<Sample> samples = Samples();
    EXPECT_EQ(samples[0].uploaded, 4294967000);
    EXPECT_EQ(samples[0].downloaded, 5368709120);
    EXPECT_EQ(samples[1], (Sample{4294967896, 5368718120, 61, 896, 9000}));
}

// The previous totals are kept across connections: a new connection's smaller totals wrap the
// unsigned difference, and the posted 32-bit value has its top bit set.
TEST_F(ConnectionMonitorTest, NewConnectionBelowThePreviousTotalsWraps) {
    sim::ScriptStatistics({{0, 5000, 8000, 60000}});
    Connect();
    StartMonitor(1000);
    ASSERT_TRUE(WaitForSamples(1));
    ASSERT_EQ(HangUp(), 1);
    sim::ScriptStatistics({{0, 100, 200, 1000}});
    Connect();
    ASSERT_TRUE(m_owner.PumpUntil(WM_MODEM_STATUS, [](const auto& posted) {
        return posted.size() % 5 == 0 && posted.size() >= 10 && posted[posted.size() - 5].lParam == 100;
    }));
    const Sample last = Samples().back();
    EXPECT_EQ(static_cast<DWORD>(last.uploadRate), 100u - 5000u);
    EXPECT_EQ(static_cast<DWORD>(last.downloadRate), 200u - 8000u);
    EXPECT_LT(last.uploadRate, 0);
    EXPECT_LT(last.downloadRate, 0);
}

TEST_F(ConnectionMonitorTest, StopEndsTheThreadWithinOneWait) {
    StartMonitor(60000);
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (m_driver->Polls() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(m_driver->Polls(), 1);
    SetEvent(m_driver->StopEvent());
    EXPECT_EQ(WaitForSingleObject(m_driver->Thread(), 10000), WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(m_driver->Thread(), &exitCode));
    EXPECT_EQ(exitCode, 0u);
}

// A driver whose monitor goes without its stop event from the first Poll on, as when the event could
// not be made, until the test gives it back.
class StopLessDriver : public CModem {
public:
    explicit StopLessDriver(int period) : CModem(L"ttyTEST") { m_monitorPeriod = period; }
    ~StopLessDriver() override { Close(); }

    int Initialize(CWnd* /*owner*/) override { return 1; }
    void ParseLine(const char* /*line*/) override {}
    // On the monitor's own thread, which alone reads the handle meanwhile.
    void Poll() override {
        if (m_giveBack) {
            m_hMonitorStop = m_stop;
        } else if (m_stop == nullptr) {
            m_stop = m_hMonitorStop;
            m_hMonitorStop = nullptr;
        }
        ++m_polls;
    }

    int Polls() const { return m_polls; }
    void GiveBackStopEvent() { m_giveBack = true; }

private:
    HANDLE m_stop = nullptr;
    std::atomic<bool> m_giveBack = false;
    std::atomic<int> m_polls = 0;
};

bool WaitForPolls(const StopLessDriver& driver, int count) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (driver.Polls() < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    return driver.Polls() >= count;
}

TEST(ConnectionMonitor, AWaitThatFailsAtOnceStillKeepsThePeriod) {
    StopLessDriver driver(50);
    driver.StartMonitor();
    ASSERT_TRUE(WaitForPolls(driver, 1));
    const int before = driver.Polls();
    // Six periods; a loop that did not keep the period would poll thousands of times.
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(driver.Polls() - before, 10);

    // Back on its stop event after the next pass, the monitor closes at once.
    driver.GiveBackStopEvent();
    ASSERT_TRUE(WaitForPolls(driver, driver.Polls() + 2));
}

}  // namespace
}  // namespace tovisk::dialup::test
