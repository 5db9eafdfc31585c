// Without a notification area the application's main window keeps a taskbar entry and a close box,
// whatever its styles; other windows, and every window where a tray shows, keep their styles.
#include <gtest/gtest.h>

#include "support/TestDialog.h"
#include "user32/Desktop.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

namespace seams = tovisk::user32::testing;

TEST(NoTray, OnlyTheMainWindowOfADesktopWithoutATrayLosesItsToolWindowLooks) {
    struct Row {
        const char* name;
        bool trayShown;
        bool mainWindow;
        bool toolWindow;
    };
    const Row rows[] = {
        {"main window, no tray", false, true, false},
        {"main window, tray", true, true, true},
        {"other window, no tray", false, false, true},
    };
    TestResources resources;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tovisk::user32::SetNotificationAreaQuery([shown = row.trayShown] { return shown; });
        CWinApp app;
        // The template is a tool window without a system menu, as the main window's is.
        CBaseTestDialog window(kToolWindow);
        if (row.mainWindow) {
            app.m_pMainWnd = &window;
        }
        ASSERT_TRUE(window.Create(kToolWindow, CWnd::GetDesktopWindow()));
        EXPECT_EQ(seams::IsToolWindow(window.m_hWnd), row.toolWindow);
        EXPECT_EQ(seams::HasCloseBox(window.m_hWnd), !row.toolWindow);
        EXPECT_TRUE(seams::StaysOnTop(window.m_hWnd));
        window.DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    tovisk::user32::SetNotificationAreaQuery({});
}

}  // namespace
}  // namespace framework_test
