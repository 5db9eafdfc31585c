// The usage limits during a live connection: the 90 % and 100 % notices once each as the
// connection's own reports cross them, and the hang-up at 100 % when the user chose it, with no
// reconnect after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atlines/status_codes.h"
#include "modem/OwnerMessages.h"
#include "ras/SimulatedRas.h"
#include "settings/SettingsStore.h"
#include "support/DesktopTestSupport.h"
#include "ui/ReconnectClock.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
namespace sim = tovisk::ras::sim;

// Drives the limits with hand-made byte counts on a simulated connection. Connect saves a 100 MB
// limit, captures the notices and dials; Report then posts totals as a running connection would,
// and the tests read the notices, button, log and history. The reconnect timer is off throughout,
// so a redial cannot come from it in the middle of a check.
class UsageLimits : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        SetReconnectTimerEnabled(false);
        sim::SetStateDelay(5);
    }
    // The timer switch outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override {
        SetReconnectTimerEnabled(true);
        DesktopTest::TearDown();
    }

    // The settings are saved and the notice hook is set before the click, so both are in place
    // when the first report arrives. Reconnect is on, which gives the check for a single dialing
    // its meaning.
    void Connect(CWatchedWindow& window, LimitAction action) {
        ToviskSettings settings;
        settings.reconnect = true;
        settings.usage.dataLimitMb = 100;
        settings.usage.action = action;
        std::wstring why;
        ASSERT_TRUE(CSettingsStore::Instance()->Save(settings, why));
        // Only titles are kept; the notice's text is not compared.
        window.m_notify = [this](const std::wstring& title, const std::wstring&) {
            m_notices.push_back(title);
        };
        OfferProfile(window);
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
    }
    // The figures are the connection's totals so far, not increments: after 95,000,000 and then
    // 100,000,001 the history holds 100000001. With nothing uploaded, the received bytes alone
    // decide which limit is crossed.
    static void Report(CWatchedWindow& window, long long received) {
        window.SendMessage(WM_MODEM_STATUS, MS_DOWNLOADED, static_cast<LPARAM>(received));
        window.SendMessage(WM_MODEM_STATUS, MS_UPLOADED, 0);
        window.SendMessage(WM_MODEM_STATUS, MS_DURATION, 1);
    }

    std::vector<std::wstring> m_notices;
};

TEST_F(UsageLimits, NinetyAndOneHundredPercentAreToldOnceEachAsTheConnectionCrossesThem) {
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window, LimitAction::Warn);
        // 100 MB counts as 100,000,000 bytes, so 90 % is 90,000,000. 89,999,999 stays one byte
        // below and 90,000,000 meets it exactly; 95,000,000 and 140,000,000 show that a crossed
        // mark is not told again.
        for (const long long received :
             {50'000'000LL, 89'999'999LL, 90'000'000LL, 95'000'000LL, 100'000'000LL, 140'000'000LL}) {
            Report(window, received);
        }
        EXPECT_EQ(m_notices, (std::vector<std::wstring>{L"Data limit at 90 %", L"Data limit reached"}));
        EXPECT_EQ(window.ButtonText(), L"Disconnect") << "a warning only";
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
        // The next connection of the same period starts above both: nothing is told again.
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(seams::RunUntil([&] { return window.ButtonText() == L"Disconnect"; }, 20000));
        // With the 140,000,000 bytes of the first connection the period stands at 140,001,000,
        // though this connection has brought only 1,000.
        Report(window, 1000);
        EXPECT_EQ(m_notices.size(), 2U);
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(seams::RunUntil([&] { return window.ButtonText() == L"Connect"; }, 20000));
    });
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Data limit reached"), 1);
    EXPECT_EQ(HistoryLines().size(), 2U);
}

TEST_F(UsageLimits, AtOneHundredPercentTheChosenDisconnectEndsTheLinkAndNoReconnectFollows) {
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window, LimitAction::WarnAndDisconnect);
        Report(window, 95'000'000);
        EXPECT_EQ(window.ButtonText(), L"Disconnect");
        // One byte over the limit, a figure easily recognised in the history line below.
        Report(window, 100'000'001);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
        // Handles what the disconnection left queued, so that a reconnect started by it would show
        // in the checks that follow.
        seams::ProcessPending();
        EXPECT_EQ(TextOf(window.m_connect), L"Connect");
        EXPECT_EQ(window.m_state.m_text, L"Disconnected");
    });
    EXPECT_EQ(m_notices, (std::vector<std::wstring>{L"Data limit at 90 %", L"Data limit reached"}));
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Disconnecting at the limit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Dialing"), 1);
    ASSERT_EQ(HistoryLines().size(), 1U);
    // The semicolons on both sides make the match a whole field, not part of a longer number.
    EXPECT_NE(HistoryLines()[0].find(";100000001;"), std::string::npos) << HistoryLines()[0];
}

}  // namespace
}  // namespace ui_test
