// Auto-hide through the framework's timer and pointer events, the tray icon's clicks as the tray
// delivers them, and the tray menu's commands.
#include <gtest/gtest.h>

#include <QSystemTrayIcon>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/AboutDlg.h"
#include "ui/HistoryDlg.h"
#include "ui/TrafficDlg.h"
#include "ui/TrayMessages.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
using tovisk::shell::testing::Activate;

class TrayMenu : public DesktopTest {
protected:
    static bool Hidden(const CWnd& window) { return window.IsWindowVisible() == FALSE; }
    static bool TimerRuns(const CWnd& window) { return seams::TimerRunning(window.m_hWnd, AUTOHIDE_TIMER); }

    // A click on the tray icon, through the tray's own activation, handled.
    static void ClickIcon(const CWnd& window, QSystemTrayIcon::ActivationReason reason) {
        ASSERT_TRUE(Activate(window.m_hWnd, TRAY_ICON_ID, reason));
        seams::ProcessPending();
    }
};

TEST_F(TrayMenu, TheWindowHidesWhenTheTimerRunsOutUnlessThePointerIsOverIt) {
    CWatchedWindow window;
    Run(window, [&] {
        // From start-up the timer runs; it hides the window and ends.
        EXPECT_TRUE(window.IsWindowVisible());
        ASSERT_TRUE(seams::FireTimer(window.m_hWnd, AUTOHIDE_TIMER));
        EXPECT_TRUE(Hidden(window));
        EXPECT_FALSE(TimerRuns(window));

        // Shown again from the tray it stays up: no timer runs until the pointer came and went.
        ClickIcon(window, QSystemTrayIcon::DoubleClick);
        EXPECT_TRUE(window.IsWindowVisible());
        EXPECT_FALSE(TimerRuns(window));

        // The pointer entering cancels the hiding; leaving starts the five seconds again.
        seams::MoveMouse(window.m_hWnd, {20, 20});
        EXPECT_TRUE(window.m_bMouseTracking);
        EXPECT_FALSE(TimerRuns(window));
        seams::MoveMouse(window.m_hWnd, {40, 30});
        seams::LeaveWindow(window.m_hWnd);
        EXPECT_FALSE(window.m_bMouseTracking);
        EXPECT_TRUE(TimerRuns(window));
        EXPECT_TRUE(window.IsWindowVisible());
        ASSERT_TRUE(seams::FireTimer(window.m_hWnd, AUTOHIDE_TIMER));
        EXPECT_TRUE(Hidden(window));

        // Show on the menu is the double-click's twin.
        window.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_SHOW, 0));
        EXPECT_TRUE(window.IsWindowVisible());
        EXPECT_FALSE(TimerRuns(window));
    });
}

TEST_F(TrayMenu, MinimisingHidesTheWindowAndTheTrayBringsItBackRestored) {
    CWatchedWindow window;
    Run(window, [&] {
        window.ShowWindow(SW_MINIMIZE);
        seams::ProcessPending();
        EXPECT_TRUE(Hidden(window));
        ClickIcon(window, QSystemTrayIcon::DoubleClick);
        EXPECT_TRUE(window.IsWindowVisible());
        EXPECT_FALSE(window.IsIconic());
    });
}

TEST_F(TrayMenu, WithoutANotificationAreaTheWindowStaysUp) {
    tovisk::shell::testing::NotificationAreaOverride noTray(false);
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_TRUE(seams::FireTimer(window.m_hWnd, AUTOHIDE_TIMER));
        EXPECT_TRUE(window.IsWindowVisible());
        window.ShowWindow(SW_MINIMIZE);
        seams::ProcessPending();
        EXPECT_TRUE(window.IsWindowVisible());
    });
}

TEST_F(TrayMenu, ARightClickOpensTheMenuWithItsBottomAtThePointer) {
    seams::SetCursorPosition({1100, 790});
    seams::PopupMenuAnswer nothing(0);
    CWatchedWindow window;
    Run(window, [&] {
        ClickIcon(window, QSystemTrayIcon::Context);
        ASSERT_EQ(nothing.Requests().size(), 1u);
        const seams::PopupMenuAnswer::Request& menu = nothing.Requests()[0];
        EXPECT_EQ(menu.position.x, 1100);
        EXPECT_EQ(menu.position.y, 790);
        EXPECT_EQ(menu.flags, TPM_BOTTOMALIGN);
        EXPECT_EQ(menu.owner, window.m_hWnd);
        const std::vector<std::wstring> items = {L"Show",
                                                 L"",
                                                 L"Traffic",
                                                 L"History",
                                                 L"New Profile...",
                                                 L"Usage...",
                                                 L"Messages...",
                                                 L"USSD...",
                                                 L"Settings...",
                                                 L"About...",
                                                 L"",
                                                 L"Exit"};
        EXPECT_EQ(menu.items, items);
        // Other clicks on the icon do nothing.
        window.SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_LBUTTONDOWN);
        EXPECT_EQ(nothing.Requests().size(), 1u);
    });
}

TEST_F(TrayMenu, MenuCommandsOpenTheirWindows) {
    std::vector<std::string> opened;
    m_otherDialog = [&](CDialog& dialog) {
        if (auto* history = dynamic_cast<CHistoryDlg*>(&dialog)) {
            opened.push_back("history");
            // A new dialog each time, filled on opening.
            std::wstring total;
            history->m_totalDownloadedLabel.GetWindowText(total);
            EXPECT_EQ(total, L"Total Downloaded : 0");
        } else if (dynamic_cast<CAboutDlg*>(&dialog) != nullptr) {
            opened.push_back("about");
        }
        dialog.EndDialog(IDOK);
    };
    CWatchedWindow window;
    Run(window, [&] {
        // The traffic window's close box only hides it; Traffic brings it back, the main window hidden.
        window.m_pTrafficDlg->SendMessage(WM_CLOSE);
        seams::ProcessPending();
        EXPECT_FALSE(window.m_pTrafficDlg->IsWindowVisible());
        ASSERT_TRUE(seams::FireTimer(window.m_hWnd, AUTOHIDE_TIMER));
        {
            seams::PopupMenuAnswer traffic(ID_TRAY_TRAFFIC);
            ClickIcon(window, QSystemTrayIcon::Context);
        }
        EXPECT_TRUE(window.m_pTrafficDlg->IsWindowVisible());
        EXPECT_TRUE(Hidden(window));

        for (const UINT command : {ID_TRAY_HISTORY, ID_TRAY_HISTORY, ID_TRAY_ABOUT}) {
            seams::PopupMenuAnswer choice(command);
            ClickIcon(window, QSystemTrayIcon::Context);
        }
        const std::vector<std::string> expected = {"history", "history", "about"};
        EXPECT_EQ(opened, expected);

        // Exit is a close request.
        seams::PopupMenuAnswer exit(ID_TRAY_EXIT);
        ClickIcon(window, QSystemTrayIcon::Context);
        EXPECT_TRUE(seams::RunUntil([&] { return window.ending; }));
    });
    EXPECT_EQ(LogLines().back(), "Info : Application Shutting down");
}

}  // namespace
}  // namespace ui_test
