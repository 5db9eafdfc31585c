// Each driver against a simulated stick over a real pseudo-terminal: the start-up script goes out
// in order, one command at a time, and the owner window learns what the stick reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "support/DriverFactory.h"
#include "support/DriverTestSupport.h"
#include "support/SerialProbe.h"
#include "support/SimulatorSupport.h"

namespace {

using testing::ElementsAreArray;
using testing::IsSupersetOf;

// Long enough for a script of nine commands at 9600 baud on a loaded machine.
constexpr int kSessionTimeoutMs = 10000;

struct SessionCase {
    const char* name;
    Driver driver;
    modemsim::Dialect dialect;
    std::vector<std::string> script;   // as the stick receives it
    std::vector<std::string> learned;  // what the window must have been told
};

const SessionCase kSessions[] = {
    {"Huawei",
     Driver::Huawei,
     modemsim::Dialect::HuaweiE,
     {"ATZ", "AT+CSQ", "AT+COPS=0,0", "AT+COPS?", "AT+CGDCONT?", "ATI", "AT^HWVER", "AT^SYSCFG?", "AT+CPIN?"},
     {"MS_SIGNAL 17", "MS_OPERATOR [\"vodafone ES\"]", "MS_APN [\"internet\"]", "MS_MANUFACTURER [ huawei]",
      "MS_MODEL [ E1552]", "MS_FIRMWARE [ 11.608.13.02.00]", "MS_IMEI [ 353143031864565]",
      "MS_HARDWARE [\"CD96TCPU\"]", "MS_MODE_PREF 3", "MS_BAND_PREF 6"}},
    {"HuaweiCdma",
     Driver::HuaweiCdma,
     modemsim::Dialect::HuaweiEC169,
     {"ATZ", "ATE0", "AT+CSQ", "AT+COPS=0,0", "AT+COPS?", "AT+CGDCONT?", "ATI", "AT^HWVER", "AT^SYSCFG?",
      "AT+CPIN?"},
     {"MS_SIGNAL 17", "MS_OPERATOR [\"Intertelecom\"]", "MS_APN [\"3g.itc\"]",
      "MS_MANUFACTURER [HUAWEI INCORPORATED]", "MS_MODEL [ EC169]", "MS_FIRMWARE [11.100.21.00.358]",
      "MS_IMEI [ 357369030217385]", "MS_HARDWARE [ \"CD25TCPU\"]", "MS_MODE_PREF 3", "MS_BAND_PREF 6"}},
    {"Zte",
     Driver::Zte,
     modemsim::Dialect::Zte,
     {"ATZ", "AT+ZOPRT=5", "AT+CSQ", "AT+COPS?", "AT+CGDCONT?", "ATI", "AT+ZSNT?", "AT+ZPAS?", "AT+CPIN?"},
     {"MS_SIGNAL 17", "MS_OPERATOR [\"3 IRL\"]", "MS_APN [\"3ireland.ie\"]",
      "MS_MANUFACTURER [ ZTE CORPORATION]", "MS_MODEL [ MF190]", "MS_FIRMWARE [ BD_MF190V1.0.0B02]",
      "MS_IMEI [ 359728031736590]", "MS_MODE_PREF 4", "MS_NETWORK_TYPE 4"}},
};

class DriverSession : public DriverTest, public testing::WithParamInterface<SessionCase> {
protected:
    // Starts the driver on the stick and waits until the window has learned everything.
    void Run(modemsim::Simulator& stick, CModem& driver) {
        ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
        const bool learned = m_owner.PumpUntil(
            [&] {
                for (const std::string& item : GetParam().learned) {
                    if (!m_owner.Has(item)) {
                        return false;
                    }
                }
                return true;
            },
            kSessionTimeoutMs);
        EXPECT_TRUE(learned);
        EXPECT_THAT(m_owner.Items(), IsSupersetOf(GetParam().learned));
        EXPECT_TRUE(stick.WaitForCommands(GetParam().script.size(), kSessionTimeoutMs));
    }

    std::vector<std::string> FirstCommands(const modemsim::Simulator& stick) const {
        std::vector<std::string> commands = stick.ReceivedCommands();
        commands.resize(std::min(commands.size(), GetParam().script.size()));
        return commands;
    }

    RecordingOwner m_owner;
};

TEST_P(DriverSession, SendsItsScriptInOrderAndReportsWhatTheStickSays) {
    auto stick = StartStick(GetParam().dialect);
    auto driver = MakeDriver(GetParam().driver, PortOf(*stick));
    Run(*stick, *driver);
    driver.reset();
    EXPECT_THAT(FirstCommands(*stick), ElementsAreArray(GetParam().script));
}

TEST_P(DriverSession, LinesSplitAcrossReadsReadAsWhole) {
    auto stick = StartStick(GetParam().dialect);
    stick->SetSplitLines(true);
    auto driver = MakeDriver(GetParam().driver, PortOf(*stick));
    Run(*stick, *driver);
    driver.reset();
}

TEST_P(DriverSession, SendsOneCommandAtATime) {
    auto stick = StartStick(GetParam().dialect);
    stick->SetSilent(true);
    auto driver = MakeDriver(GetParam().driver, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    ASSERT_TRUE(stick->WaitForCommands(1, kSessionTimeoutMs));
    // The unanswered reset holds back the rest of the script.
    EXPECT_FALSE(stick->WaitForCommands(2, 300));
    driver.reset();
    EXPECT_THAT(stick->ReceivedCommands(), ElementsAreArray({GetParam().script[0]}));
}

INSTANTIATE_TEST_SUITE_P(Sticks, DriverSession, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

class StickReports : public DriverTest {
protected:
    // The reader thread waits in SendMessageW for each text it reports, so the window is served
    // while the script runs.
    bool PumpUntilCommands(const modemsim::Simulator& stick, std::size_t count) {
        return m_owner.PumpUntil([&] { return stick.ReceivedCommands().size() >= count; }, kSessionTimeoutMs);
    }

    RecordingOwner m_owner;
};

TEST_F(StickReports, HuaweiShowsTrafficWhileADataCallIsUp) {
    auto stick = StartStick(modemsim::Dialect::HuaweiE, 100);
    auto driver = MakeDriver(Driver::Huawei, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    stick->SetDataCallUp(true);
    EXPECT_TRUE(m_owner.PumpUntil(
        [&] {
            return m_owner.HasCode(MS_DURATION) && m_owner.HasCode(MS_UPLOAD_RATE) &&
                   m_owner.HasCode(MS_DOWNLOAD_RATE) && m_owner.HasCode(MS_UPLOADED) &&
                   m_owner.HasCode(MS_DOWNLOADED);
        },
        kSessionTimeoutMs));
    driver.reset();
}

TEST_F(StickReports, HuaweiCdmaIgnoresFlowReports) {
    auto stick = StartStick(modemsim::Dialect::HuaweiEC169);
    auto driver = MakeDriver(Driver::HuaweiCdma, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    ASSERT_TRUE(PumpUntilCommands(*stick, 10));
    stick->SendUnsolicited(
        "^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,0003E800");
    stick->SendUnsolicited("^RSSI: 23");
    // The signal report comes after the flow report, so once it is in, the flow report was read.
    EXPECT_TRUE(m_owner.PumpUntil([&] { return m_owner.Has("MS_SIGNAL 23"); }, kSessionTimeoutMs));
    driver.reset();
    for (const UINT code : {MS_DURATION, MS_UPLOAD_RATE, MS_DOWNLOAD_RATE, MS_DOWNLOADED, MS_UPLOADED}) {
        EXPECT_FALSE(m_owner.HasCode(code)) << code;
    }
}

TEST_F(StickReports, ZteMonitorPollsTheNetworkState) {
    auto stick = StartStick(modemsim::Dialect::Zte);
    auto driver = MakeDriver(Driver::Zte, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    // Nine script commands and the SIM's two identity queries, then the monitor's first poll about a
    // second later.
    ASSERT_TRUE(PumpUntilCommands(*stick, 12));
    driver.reset();
    const std::vector<std::string>& received = stick->ReceivedCommands();
    EXPECT_NE(std::find(received.begin() + 9, received.end(), "AT+ZPAS?"), received.end());
}

// A ZTE driver whose monitor polls every 20 ms and counts its polls.
class CQuickPollingZte : public CZTEModem {
public:
    explicit CQuickPollingZte(std::wstring port) : CZTEModem(std::move(port)) { m_monitorPeriod = 20; }
    ~CQuickPollingZte() override { Close(); }

    void Poll() override {
        CZTEModem::Poll();
        ++m_polls;
    }
    int Polls() const { return m_polls; }
    std::vector<std::string> Queue() const { return SerialProbe::Queue(m_serial); }

private:
    std::atomic<int> m_polls = 0;
};

TEST_F(StickReports, ASilentZteStickHasOneNetworkQueryQueuedHoweverOftenItIsPolled) {
    auto stick = StartStick(modemsim::Dialect::Zte);
    stick->SetSilent(true);
    CQuickPollingZte driver(PortOf(*stick));
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    ASSERT_TRUE(m_owner.PumpUntil([&] { return driver.Polls() >= 10; }, kSessionTimeoutMs));
    const std::vector<std::string> queue = driver.Queue();
    EXPECT_EQ(std::count(queue.begin(), queue.end(), "AT+ZPAS?\r\n"), 1) << testing::PrintToString(queue);
    // The reset is still in flight, unanswered, with the rest of the script behind it.
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front(), "ATZ\r\n");
}

}  // namespace
