// Connect and Disconnect against the simulated dial-up service: the progress texts, the button,
// the history record of each connection that came up, dial errors, refused dials, a dropped link,
// and the close request while dialing or connected.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialup/Dialup.h"
#include "history/History.h"
#include "ras/SimulatedRas.h"
#include "ras/SystemBus.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/TrafficDlg.h"
#include "ui/TrayIcon.h"
#include "ui/TrayMessages.h"
#include "win32/SysTime.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
namespace sim = tovisk::ras::sim;

// One record of the history file, with each time joined into a single 64-bit number, so that a
// test can compare it directly with what Now() returns.
struct HistoryLine {
    ULONGLONG start;
    ULONGLONG end;
    LONGLONG received;
    LONGLONG sent;
};

// Takes six numbers, in the order start high, start low, end high, end low, received, sent. Each
// char read swallows one separator of whatever kind; because >> skips white space, the separators
// have to be visible characters.
HistoryLine Parse(const std::string& line) {
    std::istringstream fields(line);
    ULONGLONG part[4];
    char separator = 0;
    HistoryLine parsed{};
    fields >> part[0] >> separator >> part[1] >> separator >> part[2] >> separator >> part[3] >> separator >>
        parsed.received >> separator >> parsed.sent;
    // The high half comes first: parts 1 and 5 make (1 << 32) | 5 = 4294967301. The parts are
    // already 64 bits wide, so the shift loses nothing.
    parsed.start = (part[0] << 32) | part[1];
    parsed.end = (part[2] << 32) | part[3];
    return parsed;
}

// The current UTC time in the same form as the stamps Parse builds. SYSTEMTIME stops at
// milliseconds and FILETIME counts 100 ns steps, so results move in steps of 10000, and two calls
// close together can return the same value.
ULONGLONG Now() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME stamp{};
    SystemTimeToFileTime(&now, &stamp);
    return (ULONGLONG{stamp.dwHighDateTime} << 32) | stamp.dwLowDateTime;
}

class ConnectionControl : public DesktopTest {
protected:
    void Click(CWatchedWindow& window) { seams::Click(window.m_connect.m_hWnd); }

    // Connects, then chooses Exit on the tray menu; the window's handle, for the boxes it owned.
    HWND ExitWhileConnected(CWatchedWindow& window) {
        // Filled inside the loop and returned afterwards, because the callers compare box owners
        // with it once Run is over. It is set before the first ASSERT, which on failure leaves
        // just the lambda and not this method.
        HWND handle = nullptr;
        Run(window, [&] {
            handle = window.m_hWnd;
            OfferProfile(window);
            Click(window);
            ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
            // SendMessage returns after the command has been handled, so the exit question has
            // been asked and answered by then. The answer must therefore be chosen with
            // AnswerBoxes before this method is called.
            window.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_EXIT, 0));
        });
        return handle;
    }

    static void ExpectTheExitQuestion(const ShownBox& box, HWND window) {
        EXPECT_EQ(box.text, L"Disconnect on exit?");
        EXPECT_EQ(box.caption, L"Warning");
        // The whole type is compared, not just the button bits, so adding an icon flag to the
        // question would fail here.
        EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(box.owner, window);
    }

    // The texts label 1048 showed after each report, in order.
    static std::vector<std::wstring> StateTexts(const CWatchedWindow& window) {
        // Read from the reports because the label itself holds just the latest text. Comparing the
        // full list also catches a report that is missing, doubled or out of order.
        std::vector<std::wstring> texts;
        for (const CWatchedWindow::Report& report : window.reports) {
            texts.push_back(report.stateText);
        }
        return texts;
    }
};

// No dial runs here: the progress messages are sent straight to the window with error 0, which
// allows states to be tried that a normal simulated dial does not go through.
TEST_F(ConnectionControl, EachProgressStateShowsItsTextOrLeavesTheLabel) {
    struct Row {
        RASCONNSTATE state;
        const wchar_t* text;  // null: the label keeps what it showed
    };
    const Row rows[] = {
        {RASCS_OpenPort, L"Opening port"},
        {RASCS_PortOpened, L"Port opened"},
        {RASCS_ConnectDevice, L"Connecting"},
        {RASCS_DeviceConnected, L"Device connected"},
        {RASCS_AllDevicesConnected, L"Link established"},
        {RASCS_Authenticate, L"Authenticating"},
        {RASCS_AuthNotify, L"Authenticated"},
        {RASCS_AuthRetry, L"Retry authentication"},
        {RASCS_AuthCallback, nullptr},
        {RASCS_AuthChangePassword, nullptr},
        {RASCS_AuthProject, nullptr},
        {RASCS_AuthLinkSpeed, L"Link-speed calculation starting"},
        {RASCS_AuthAck, L"Authentication acknowledged."},
        {RASCS_ReAuthenticate, nullptr},
        {RASCS_Authenticated, L"Authenticated"},
        {RASCS_RetryAuthentication, L"Retry authentication"},
        {static_cast<RASCONNSTATE>(15), nullptr},
        {static_cast<RASCONNSTATE>(0x1000), nullptr},
    };
    CWatchedWindow window;
    Run(window, [&] {
        for (const Row& row : rows) {
            // Each row starts from a known text. Without this, the RASCS_AuthCallback row would
            // still find "Retry authentication" from the row above and could not show that the
            // label was left alone.
            window.m_state.SetText(L"before");
            window.SendMessage(WM_DIAL_PROGRESS, row.state, 0);
            EXPECT_EQ(window.m_state.m_text, row.text != nullptr ? row.text : L"before") << row.state;
            // Only the connection's coming up or going changes the button.
            EXPECT_EQ(window.ButtonText(), L"Connect");
        }
    });
    // None of the rows reports RASCS_Connected, so there was no connection to record.
    EXPECT_TRUE(HistoryLines().empty());
}

TEST_F(ConnectionControl, AWholeConnectionWithAStickIsShownAndRecordedOnce) {
    // Plugged in before the window opens, so that start-up finds a modem. That is why this test
    // can expect no boxes at all, where the tests without a stick count one for "No Modem
    // Found!!".
    modemsim::Simulator& stick = PlugStick(modemsim::Dialect::HuaweiE, 100);
    CWatchedWindow window;
    HistoryLine expected{};
    Run(window, [&] {
        ASSERT_EQ(window.m_profile.GetCount(), 1);
        // The user connects once the window has filled from the stick.
        ASSERT_TRUE(seams::RunUntil([&] { return window.m_operator.m_text != L"NA"; }, 20000));
        window.m_userName.SetWindowText(L"web");
        window.m_password.SetWindowText(L"web");
        // Taken before the click, so it is a lower bound for the recorded start; the Now() after
        // the disconnect is the upper bound for the recorded end.
        const ULONGLONG dialed = Now();
        Click(window);
        EXPECT_FALSE(window.m_connect.IsWindowEnabled());
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        // One text for each report up to the connection, compared as a whole list.
        const std::vector<std::wstring> shown = {
            L"Opening port",
            L"Port opened",
            L"Connecting",
            L"Device connected",
            L"Link established",
            L"Authenticating",
            L"Authentication acknowledged.",
            L"Authenticated",
            L"Connected",
        };
        EXPECT_EQ(StateTexts(window), shown);
        EXPECT_EQ(window.reports.back().button, L"Disconnect");
        EXPECT_TRUE(window.reports.back().buttonEnabled);
        // Written as i + 1 < size() because size() - 1 would wrap round to a huge number on an
        // empty list. The last report is left out: it is the one that enables the button again.
        for (std::size_t i = 0; i + 1 < window.reports.size(); ++i) {
            EXPECT_FALSE(window.reports[i].buttonEnabled) << i;
        }

        // The stick's flow reports move the figures, the graph and the title of the traffic window.
        stick.SetDataCallUp(true);
        // All the figures must have moved at the same moment, since they are filled by reports
        // that arrive while the loop runs. The duration is compared as text, which works because
        // its fields have a fixed width: "00:00:01" sorts after "00:00:00".
        ASSERT_TRUE(seams::RunUntil(
            [&] {
                return window.m_bytesSent > 0 && window.m_downloaded.m_text != L"0.00 MB" &&
                       window.m_duration.m_text > L"00:00:00" && window.m_downloadRate.m_text != L"0" &&
                       window.m_pTrafficDlg->m_downloadRate > 0;
            },
            20000));
        std::wstring title;
        window.m_pTrafficDlg->GetWindowText(title);
        EXPECT_TRUE(title.starts_with(L"DL : ")) << title;
        const auto icon = tovisk::shell::testing::IconOf(window.m_hWnd, TRAY_ICON_ID);
        ASSERT_TRUE(icon.has_value());
        // Any icon other than the first is accepted.
        EXPECT_NE(icon->icon, window.m_pTrayIcon->m_icons[0]);
        EXPECT_TRUE(seams::SaveWindowImage(window.m_hWnd,
                                           std::string(TOVISK_BUILD_DIR) + "/main-window-connected.png"));
        EXPECT_TRUE(seams::SaveWindowImage(window.m_pTrafficDlg->m_hWnd,
                                           std::string(TOVISK_BUILD_DIR) + "/traffic-window-connected.png"));

        Click(window);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
        stick.SetDataCallUp(false);
        const CWatchedWindow::Report& end = window.reports.back();
        EXPECT_EQ(end.stateText, L"Disconnected");
        EXPECT_EQ(end.button, L"Connect");
        EXPECT_TRUE(end.buttonEnabled);
        // The byte counts come from the disconnect report and must match the record exactly,
        // whereas the two times are only limits for it.
        expected = {dialed, Now(), end.received, end.sent};
        EXPECT_TRUE(Boxes().empty());
    });
    const std::vector<std::string> lines = HistoryLines();
    ASSERT_EQ(lines.size(), 1u);
    const HistoryLine recorded = Parse(lines[0]);
    // The order checked is dialed <= start < end <= time after the disconnect. The outer
    // comparisons allow equality because the clock moves in whole milliseconds.
    EXPECT_GE(recorded.start, expected.start);
    EXPECT_LT(recorded.start, recorded.end);
    EXPECT_LE(recorded.end, expected.end);
    EXPECT_EQ(recorded.received, expected.received);
    EXPECT_EQ(recorded.sent, expected.sent);
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Info : Dialing"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Info : Disconnecting"), log.end());
}

TEST_F(ConnectionControl, WithoutAStickConnectDialsAndTheWindowFollowsTheDial) {
    // Slows the dial at the state that follows RASCS_AllDevicesConnected, so that the second click
    // below arrives while the dial is still going on. It has to be set before the dial starts.
    sim::SetStateDelay(RASCS_Authenticate, 2000);
    CWatchedWindow window;
    Run(window, [&] {
        OfferProfile(window);
        Click(window);
        ASSERT_TRUE(RunUntilReported(window, RASCS_AllDevicesConnected));
        // A click while dialing starts nothing, even one that reaches the disabled button.
        EXPECT_FALSE(window.m_connect.IsWindowEnabled());
        // Goes to the window directly, past the disabled button, so the window's own handler has
        // to turn it down. The single "Info : Dialing" line counted at the end proves that it did.
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONNECT, BN_CLICKED));
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        // Copied into WPARAMs to match the type of States(). The comparison comes before the
        // disconnect, which would add one more state to the window's list.
        const std::vector<WPARAM> dialStates(sim::DialStates().begin(), sim::DialStates().end());
        EXPECT_EQ(window.States(), dialStates);
        EXPECT_EQ(window.ButtonText(), L"Disconnect");
        Click(window);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
    });
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Dialing"), 1);
    EXPECT_EQ(HistoryLines().size(), 1u);
    // The first box said no modem was found; the dial itself showed none.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(ConnectionControl, AFailedAuthenticationShowsTheErrorAndRecordsNothing) {
    ASSERT_TRUE(sim::FailAt(RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE));
    CWatchedWindow window;
    Run(window, [&] {
        OfferProfile(window);
        Click(window);
        // A dial error arrives as the state it happened in, with the error code beside it, and not
        // as RASCS_Disconnected. Waiting for RASCS_Disconnected here would miss it, although the
        // label then reads "Disconnected".
        ASSERT_TRUE(RunUntilReported(window, RASCS_Authenticate));
        const CWatchedWindow::Report& failed = window.reports.back();
        EXPECT_EQ(failed.error, static_cast<LPARAM>(ERROR_AUTHENTICATION_FAILURE));
        EXPECT_EQ(failed.stateText, L"Disconnected");
        EXPECT_EQ(failed.button, L"Connect");
        EXPECT_TRUE(failed.buttonEnabled);
        EXPECT_FALSE(g_bDialing);
        EXPECT_FALSE(g_bConnected);
    });
    // Box 0 is the "No Modem Found!!" of start-up, so the dial error is box 1.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, L"Authentication failed");
    EXPECT_EQ(Boxes()[1].caption, L"Error");
    EXPECT_EQ(Boxes()[1].owner, nullptr);
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Error : Authentication failed"), log.end());
    EXPECT_TRUE(HistoryLines().empty());
}

TEST_F(ConnectionControl, ARefusedDialShowsOneBoxAndLeavesTheButtonEnabled) {
    // The machine's own ModemManager would add its hint to the busy port's text.
    tovisk::ras::SetSystemBusSocket("");
    struct Row {
        const wchar_t* profile;
        DWORD refusal;
        const wchar_t* box;
    };
    // Two ways to be refused: the first row has refusal 0 and fails on the missing phonebook entry
    // alone, the second names a usable entry and has the simulated service refuse it.
    const Row rows[] = {
        {L"Absent", 0, L"The phonebook has no entry of that name"},
        {L"Demo Internet", ERROR_PORT_NOT_AVAILABLE,
         L"The modem's port is in use by another program: close that program, or unplug the stick and plug "
         L"it in again"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.refusal);
        sim::RefuseDial(row.refusal);
        CWatchedWindow window;
        // Boxes add up over both passes, so each pass counts from here: the first goes from 0 to
        // 2, the second from 2 to 4.
        const std::size_t before = Boxes().size();
        Run(window, [&] {
            OfferProfile(window, row.profile);
            Click(window);
            // Checked right after the click with no waiting, because a refusal is known within the
            // click itself. No progress report follows it, as the last check of the pass confirms.
            EXPECT_TRUE(window.m_connect.IsWindowEnabled());
            EXPECT_EQ(window.m_state.m_text, L"Disconnected");
            EXPECT_FALSE(g_bDialing);
        });
        // The "No Modem Found!!" box, then the dial's own.
        ASSERT_EQ(Boxes().size(), before + 2);
        EXPECT_EQ(Boxes().back().text, row.box);
        EXPECT_EQ(Boxes().back().caption, L"Error");
        const std::vector<std::string> log = LogLines();
        EXPECT_NE(std::find(log.begin(), log.end(), "Error : Dialing Failed"), log.end());
        EXPECT_TRUE(window.reports.empty());
    }
}

TEST_F(ConnectionControl, ALinkThatDropsIsRecordedOnce) {
    CWatchedWindow window;
    Run(window, [&] {
        OfferProfile(window);
        Click(window);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        // The far end drops the link here, without a click on the button, yet the window must
        // finish as it does after Disconnect and write one record.
        sim::DropConnections(ERROR_REMOTE_DISCONNECTION);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
        EXPECT_EQ(window.m_state.m_text, L"Disconnected");
        EXPECT_EQ(window.ButtonText(), L"Connect");
        EXPECT_TRUE(window.m_connect.IsWindowEnabled());
        EXPECT_FALSE(g_bConnected);
    });
    EXPECT_EQ(HistoryLines().size(), 1u);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, L"The network ended the connection");
}

TEST_F(ConnectionControl, ExitWhileConnectedAnsweredNoLeavesTheConnectionUp) {
    AnswerBoxes(IDNO);
    CWatchedWindow window;
    const HWND handle = ExitWhileConnected(window);
    ASSERT_EQ(Boxes().size(), 2u);
    ExpectTheExitQuestion(Boxes()[1], handle);
    EXPECT_TRUE(HistoryLines().empty());
    EXPECT_TRUE(g_bConnected);
    RASCONNSTATUSW status{};
    // RasGetConnectStatusW reads dwSize to learn which structure it was given, so it must be set
    // before the call.
    status.dwSize = sizeof(status);
    // Asks the service itself, since g_bConnected alone would only show what the program believes
    // after its window has gone.
    ASSERT_EQ(RasGetConnectStatusW(g_hRasConn, &status), 0u);
    EXPECT_EQ(status.rasconnstate, RASCS_Connected);
}

TEST_F(ConnectionControl, ExitWhileConnectedAnsweredYesRecordsTheConnectionBeforeTheWindowGoes) {
    AnswerBoxes(IDYES);
    CWatchedWindow window;
    std::size_t linesAtDestroy = 0;
    // Counts the records at the moment the window is destroyed. The count after Run could not tell
    // a record written in time from one written too late; it shows instead that no second one
    // followed.
    window.onDestroy = [&] { linesAtDestroy = HistoryLines().size(); };
    const HWND handle = ExitWhileConnected(window);
    ASSERT_EQ(Boxes().size(), 2u);
    ExpectTheExitQuestion(Boxes()[1], handle);
    EXPECT_EQ(linesAtDestroy, 1u);
    EXPECT_EQ(HistoryLines().size(), 1u);
    EXPECT_FALSE(g_bConnected);
    EXPECT_EQ(g_hRasConn.load(), nullptr);
}

TEST_F(ConnectionControl, ACloseWhileDialingAsksNothingAndTheDialGoesOn) {
    // Keeps the dial busy long enough for the close to reach the window before the connection is
    // up.
    sim::SetStateDelay(RASCS_Authenticate, 2000);
    CWatchedWindow window;
    Run(window, [&] {
        OfferProfile(window);
        Click(window);
        ASSERT_TRUE(RunUntilReported(window, RASCS_OpenPort));
        // Posted, not sent, so the lambda returns first and the loop handles the close afterwards.
        window.PostMessage(WM_CLOSE);
    });
    // Just the "No Modem Found!!" box: the exit question belongs to an established connection.
    EXPECT_EQ(Boxes().size(), 1u);
    // The window is gone by now, so the dial's success is read from the global flag.
    EXPECT_TRUE(seams::RunUntil([] { return g_bConnected.load() != FALSE; }, 20000));
}

}  // namespace
}  // namespace ui_test
