// Reconnecting after a drop against the simulated dial-up service, with the reconnect clock ticked
// by the test: the waits in order, the state texts, one History record per connection, and the ends
// that never reconnect (the user's Disconnect, a refused login, spent tries, a refused dial).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialup/Dialup.h"
#include "ras/SimulatedRas.h"
#include "settings/SettingsStore.h"
#include "support/DesktopTestSupport.h"
#include "ui/ReconnectClock.h"
#include "ui/ReconnectPlan.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
namespace sim = tovisk::ras::sim;

// Failed returns the next wait in seconds, or 0 when there is to be no further try, and Tick
// returns true only on the second that ends the wait. For the first wait of 5, four ticks return
// false, the fifth true and a sixth false again. With 7 tries the loop collects seven waits, and
// the eighth failure returns 0.
TEST(ReconnectPlan, WaitsFiveTenThirtySixtyThenSixtyUntilTheTriesAreSpent) {
    CReconnectPlan plan(7);
    std::vector<unsigned> waits;
    for (unsigned wait = plan.Failed(ERROR_NO_CARRIER); wait != 0; wait = plan.Failed(ERROR_NO_CARRIER)) {
        waits.push_back(wait);
        for (unsigned second = 1; second < wait; ++second) {
            ASSERT_FALSE(plan.Tick());
        }
        ASSERT_TRUE(plan.Tick());
        EXPECT_FALSE(plan.Tick()) << "a wait ends once";
    }
    EXPECT_EQ(waits, (std::vector<unsigned>{5, 10, 30, 60, 60, 60, 60}));
    // The plan is spent at this point, so getting 5 again shows that Connected resets both the
    // count of tries and the position in the list of waits.
    plan.Connected();
    EXPECT_EQ(plan.Failed(ERROR_REMOTE_DISCONNECTION), 5U) << "a link that came up starts the waits again";
}

TEST(ReconnectPlan, FinalFailuresEndItAndOthersDoNot) {
    // The true rows are errors after which the plan gives up at once. The pppd exit codes appear
    // on both sides, so that range must not be treated as a whole, and an end with error 0 still
    // leads to another try.
    const std::pair<DWORD, bool> cases[] = {
        {ERROR_AUTHENTICATION_FAILURE, true}, {ERROR_PPPD_EXIT_BASE + 2, true},
        {ERROR_PPPD_EXIT_BASE + 3, true},     {ERROR_PLUGIN_NEEDS_PEER_FILE, true},
        {ERROR_PASSWORD_TOO_LONG, true},      {ERROR_NO_CARRIER, false},
        {ERROR_PPP_TIMEOUT, false},           {ERROR_REMOTE_DISCONNECTION, false},
        {ERROR_PPPD_EXIT_BASE + 15, false},   {0, false},
    };
    for (const auto& [error, final] : cases) {
        // A new plan for each row, so a wait or a spent try from one error cannot affect the next.
        CReconnectPlan plan;
        // The returned wait and IsWaiting must agree: a final error returns 0 and leaves no wait
        // running.
        EXPECT_EQ(plan.Failed(error) == 0, final) << error;
        EXPECT_EQ(plan.IsWaiting(), !final) << error;
    }
}

// The window's own reconnect timer is off, so a wait advances only when a test calls Tick, and a
// 60 second wait takes no real time. Dials and drops are still reported through the message loop,
// so tests alternate between WaitOut for the countdown and a RunUntil helper for what the dial
// then does.
class Reconnect : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        SetReconnectTimerEnabled(false);
        sim::SetStateDelay(5);
    }
    void TearDown() override {
        // The switch outlives the test, so it is turned on again for the tests that follow.
        SetReconnectTimerEnabled(true);
        DesktopTest::TearDown();
    }

    // Changes a copy of the current settings, so the others keep their values. With tries left at
    // 0 the plan does not give up in the tests here, the longest of which goes through six waits.
    static void TurnOn(int tries = 0) {
        ToviskSettings settings = CSettingsStore::Instance()->Get();
        settings.reconnect = true;
        settings.reconnectTries = tries;
        std::wstring why;
        ASSERT_TRUE(CSettingsStore::Instance()->Save(settings, why));
    }
    // The notification hook and the settings are in place before the click, so they hold from the
    // first dial on. m_tries is read here, so a test that wants a limit must set it before this
    // call.
    void Connect(CWatchedWindow& window) {
        window.m_notify = [this](const std::wstring& title, const std::wstring& text) {
            m_notices.push_back(title + L": " + text);
        };
        TurnOn(m_tries);
        OfferProfile(window);
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilConnected(window));
    }
    // Counts the connections that have come up so far, not the open ones: the number does not go
    // down when a link drops.
    static long Connections(const CWatchedWindow& window) {
        const std::vector<WPARAM> states = window.States();
        return std::count(states.begin(), states.end(), RASCS_Connected);
    }
    // Pumps until one more connection has come up.
    static bool RunUntilConnected(const CWatchedWindow& window) {
        // The count is taken on entry, so this must be called before the expected connection has
        // been handled. One that is already up is not counted, and the wait would run to its
        // timeout.
        const long before = Connections(window);
        return seams::RunUntil([&] { return Connections(window) > before; }, 20000);
    }
    // Pumps until the window has handled `more` further reports that carry an error or end a link.
    static bool RunUntilEnded(const CWatchedWindow& window, std::size_t before) {
        // `before` is the number of reports the caller saw before it caused the end, so older
        // errors do not count. The range is built anew at each poll because the vector grows, and
        // may move, while messages are pumped.
        return seams::RunUntil(
            [&] {
                return std::count_if(window.reports.begin() + static_cast<std::ptrdiff_t>(before),
                                     window.reports.end(), [](const CWatchedWindow::Report& r) {
                                         return r.error != 0 || r.state == RASCS_Disconnected;
                                     }) > 0;
            },
            20000);
    }
    // SendMessage returns after the window has handled the tick, so the label can be checked
    // straight away without pumping.
    static void Tick(CWatchedWindow& window) { window.SendMessage(WM_TIMER, RECONNECT_TIMER); }
    static std::wstring State(const CWatchedWindow& window) { return window.m_state.m_text; }
    // Ticks out a wait of `seconds`, checking the label on each second; the dial starts at its end.
    static void WaitOut(CWatchedWindow& window, unsigned seconds) {
        // For a wait of 5 the label must read 5, 4, 3, 2 and 1 before the five ticks, and the
        // fifth tick ends the wait. The button reads Disconnect throughout, because it is what
        // stops the wait.
        for (unsigned left = seconds; left > 0; --left) {
            ASSERT_EQ(State(window), L"Reconnecting in " + std::to_wstring(left) + L" s");
            ASSERT_EQ(window.ButtonText(), L"Disconnect");
            Tick(window);
        }
    }
    void Drop(CWatchedWindow& window, DWORD error = ERROR_REMOTE_DISCONNECTION) {
        // Taken before the drop, so the report of the drop is certain to lie past this index.
        const std::size_t before = window.reports.size();
        sim::DropConnections(error);
        ASSERT_TRUE(RunUntilEnded(window, before));
    }

    // The limit on tries that Connect saves; 0 unless a test sets it first.
    int m_tries = 0;
    // Only what came through the window's notification hook, as "title: text". Message boxes are
    // collected separately in Boxes().
    std::vector<std::wstring> m_notices;
};

TEST_F(Reconnect, ADropIsDialledAgainAfterEachWaitInOrderAndEachConnectionIsRecorded) {
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window);
        // Set while the first link is still up, so it strikes the dials that follow the drop and
        // not the connection itself.
        sim::FailAt(RASCS_ConnectDevice, ERROR_NO_CARRIER);
        Drop(window);
        for (const unsigned wait : {5U, 10U, 30U, 60U, 60U}) {
            // Taken before the wait, because the wait's last tick already starts the dial whose
            // failure is awaited next.
            const std::size_t before = window.reports.size();
            WaitOut(window, wait);
            ASSERT_TRUE(RunUntilEnded(window, before)) << wait;
        }
        // Cleared before the last wait and not after it, since the dial starts within WaitOut.
        sim::FailAt(RASCS_ConnectDevice, 0);
        WaitOut(window, 60);
        ASSERT_TRUE(RunUntilConnected(window));
        ASSERT_TRUE(seams::RunUntil([&] { return State(window) == L"Connected"; }));
        // The user's own Disconnect ends the link for good.
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(seams::RunUntil([&] { return State(window) == L"Disconnected"; }));
        // Handles whatever is still queued, so a late report that started another wait would show
        // in the checks below.
        seams::ProcessPending();
        EXPECT_EQ(State(window), L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");
    });
    // The five failed dials leave no record: only a link that came up does.
    EXPECT_EQ(HistoryLines().size(), 2U) << "the first connection and the one that came back";
    const std::vector<std::string> log = LogLines();
    // One first dial, five that failed and one that succeeded.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Dialing"), 7);
    // The drop is logged once, however many tries follow it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Error : The network ended the connection"), 1);
    // The drop gave way to a notification; only "No Modem Found!!" came as a box.
    EXPECT_EQ(Boxes().size(), 1U);
    // The drop itself is told by the window's "Connection ended" notice, not once more here.
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(Reconnect, TheUsersDisconnectAndARefusedLoginAreNeverDialledAgain) {
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window);
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
        seams::ProcessPending();
        EXPECT_EQ(State(window), L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");

        // A try after a drop that the login is refused on ends the reconnect, with its box.
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilConnected(window));
        // The dial after the drop now gets as far as the login and is refused there, which is a
        // final error: no wait of 10 may follow the one of 5.
        sim::FailAt(RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE);
        Drop(window);
        const std::size_t before = window.reports.size();
        WaitOut(window, 5);
        ASSERT_TRUE(RunUntilEnded(window, before));
        seams::ProcessPending();
        EXPECT_EQ(State(window), L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");
        // A tick after the end must do nothing; if a wait were still running, the label would show
        // its countdown.
        Tick(window);
        EXPECT_EQ(State(window), L"Disconnected");
    });
    const std::vector<std::string> log = LogLines();
    // The first dial, the one after the user's Disconnect, and the single try after the drop.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Dialing"), 3);
    ASSERT_EQ(Boxes().size(), 2U);
    EXPECT_EQ(Boxes()[1].caption, L"Error");
    // The two links that came up; the refused login made no connection to record.
    EXPECT_EQ(HistoryLines().size(), 2U);
}

TEST_F(Reconnect, NoneFollowsOnceTheTriesAreSpentOrWhenItIsOff) {
    // Must come before Connect, which saves it. Two tries mean waits of 5 and 10, and the failure
    // after the second ends the reconnect.
    m_tries = 2;
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window);
        sim::FailAt(RASCS_ConnectDevice, ERROR_NO_CARRIER);
        Drop(window);
        for (const unsigned wait : {5U, 10U}) {
            const std::size_t before = window.reports.size();
            WaitOut(window, wait);
            ASSERT_TRUE(RunUntilEnded(window, before));
        }
        seams::ProcessPending();
        EXPECT_EQ(State(window), L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");
        EXPECT_EQ(m_notices.back(), L"Disconnected: Reconnecting gave up after 2 tries");

        // Off, a drop is reported as always: its box.
        sim::FailAt(RASCS_ConnectDevice, 0);
        // The setting is changed while the window is open and must apply to the next drop without
        // a restart.
        ToviskSettings settings = CSettingsStore::Instance()->Get();
        settings.reconnect = false;
        std::wstring why;
        ASSERT_TRUE(CSettingsStore::Instance()->Save(settings, why));
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilConnected(window));
        Drop(window);
        seams::ProcessPending();
        EXPECT_EQ(State(window), L"Disconnected");
    });
    // Giving up was told by a notification and added no box, so the second box belongs to the drop
    // with reconnecting off.
    ASSERT_EQ(Boxes().size(), 2U);
    EXPECT_EQ(Boxes()[1].text, L"The network ended the connection");
}

TEST_F(Reconnect, DisconnectDuringTheWaitStopsItAndARefusedDialEndsIt) {
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window);
        Drop(window);
        // Two ticks of a wait of 5 leave 3, so the click below falls in the middle of the wait.
        Tick(window);
        Tick(window);
        EXPECT_EQ(State(window), L"Reconnecting in 3 s");
        seams::Click(window.m_connect.m_hWnd);
        // Checked without pumping: no link is open during a wait, so there is no report to wait
        // for and the click alone must end it.
        EXPECT_EQ(State(window), L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");
        // Five ticks are more than the 3 seconds that were left, so a wait that was still running
        // would run out here and show itself by dialling.
        for (int second = 0; second < 5; ++second) {
            Tick(window);
        }
        EXPECT_EQ(State(window), L"Disconnected");

        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilConnected(window));
        Drop(window);
        // This refuses the dial call itself, where FailAt lets a dial start and fail later. The
        // window is therefore back at Disconnected as soon as WaitOut returns, with no report to
        // pump for.
        sim::RefuseDial(ERROR_PORT_NOT_AVAILABLE);
        WaitOut(window, 5);
        EXPECT_EQ(State(window), L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");
        sim::RefuseDial(0);
    });
    // The refused dial's own box; nothing else after the first box.
    ASSERT_EQ(Boxes().size(), 2U);
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Error : Dialing Failed"), 1);
    EXPECT_EQ(HistoryLines().size(), 2U);
}

TEST_F(Reconnect, AfterTheStickIsPulledOutItDialsOnceTheStickIsBack) {
    PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_TRUE(seams::RunUntil([&] { return window.m_profile.GetCount() == 1; }, 20000));
        Connect(window);
        UnplugStick();
        // The simulated service does not follow the stick, so the test ends the link itself after
        // pulling it out.
        sim::DropConnections(ERROR_DISCONNECTION);
        // The window must have noticed the loss before the wait runs out; otherwise it would dial
        // as if the stick were still there.
        ASSERT_TRUE(seams::RunUntil([&] { return window.m_pModem == nullptr; }, 20000));
        ASSERT_TRUE(seams::RunUntil([&] { return State(window) == L"Reconnecting in 5 s"; }, 20000));
        const std::size_t before = window.reports.size();
        // The wait runs to its end although the stick is gone; only the dial that would follow is
        // held back.
        WaitOut(window, 5);
        EXPECT_EQ(State(window), L"Waiting for the modem");
        seams::ProcessPending();
        EXPECT_EQ(window.reports.size(), before) << "no dial without the stick";
        PlugStick();
        ASSERT_TRUE(seams::RunUntil([&] { return window.m_pModem != nullptr; }, 20000));
        // An absolute count instead of RunUntilConnected: the dial may start as soon as the stick
        // is back, so the link could already be up when this line is reached, and a count taken
        // here would miss it.
        ASSERT_TRUE(seams::RunUntil([&] { return Connections(window) == 2; }, 20000));
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(seams::RunUntil([&] { return State(window) == L"Disconnected"; }));
    });
    EXPECT_EQ(HistoryLines().size(), 2U);
}

}  // namespace
}  // namespace ui_test
