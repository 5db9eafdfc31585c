// The demo's F9: in the main window it pulls the simulated stick out, dropping the link it carried,
// and plugs it back; elsewhere it does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/DemoDevices.h"
#include "dialup/Dialup.h"
#include "support/DesktopTestSupport.h"
#include "ui/AboutDlg.h"
#include "user32/WinHooks.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

// Takes the simulated stick through one full cycle under a running main window: identified,
// connected, pulled out, plugged back. The key presses change the shared device object at once,
// while the window finds out as its loop runs, so each step waits for a condition before the next
// begins. What the cycle left in the history and the log is counted after the window has ended.
class DemoUnplug : public DesktopTest {};

TEST_F(DemoUnplug, F9InTheMainWindowPullsTheStickOutAndPutsItBack) {
    CDemoDevices devices;
    ASSERT_TRUE(devices.Start(DemoStick::Huawei));
    CWinApp app;
    CWatchedWindow window;
    app.m_pMainWnd = &window;
    // All three must hold at once. The same check serves for the first start and for the return
    // after the replug, since m_pModem is null in between.
    const auto identified = [&] {
        return window.m_pModem != nullptr && TextOf(window.m_manufacturer) == L"huawei" &&
               window.m_operator.m_text == L"vodafone ES";
    };
    Run(window, [&] {
        ASSERT_TRUE(seams::RunUntil(identified, 20000));
        ASSERT_TRUE(seams::RunUntil([&] { return GetActiveWindow() == window.m_hWnd; }));
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));

        // F9 in another window is that window's.
        m_otherDialog = [&](CDialog& dialog) {
            ASSERT_TRUE(seams::RunUntil([&] { return GetActiveWindow() == dialog.m_hWnd; }));
            seams::PressKey(dialog.m_hWnd, Qt::Key_F9);
            EXPECT_TRUE(devices.Plugged());
            dialog.EndDialog(IDOK);
        };
        CAboutDlg about;
        about.DoModal();
        seams::ActivateWindow(window.m_hWnd);
        ASSERT_TRUE(seams::RunUntil([&] { return GetActiveWindow() == window.m_hWnd; }));

        seams::PressKey(window.m_hWnd, Qt::Key_F9);
        EXPECT_FALSE(devices.Plugged());
        // The last state counts, not just any: the list also holds those reported while
        // connecting.
        ASSERT_TRUE(seams::RunUntil(
            [&] { return window.m_pModem == nullptr && window.States().back() == RASCS_Disconnected; },
            20000));
        EXPECT_EQ(window.m_operator.m_text, L"NA");

        seams::PressKey(window.m_hWnd, Qt::Key_F9);
        EXPECT_TRUE(devices.Plugged());
        ASSERT_TRUE(seams::RunUntil(identified, 20000));
    });
    EXPECT_EQ(HistoryLines().size(), 1u);
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Error : Modem removed"), 1);
    // One for the start and one for the replug; a count of 1 would mean the returned stick was not
    // picked up.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Creating a Huawei Modem"), 2);
}

}  // namespace
}  // namespace ui_test
