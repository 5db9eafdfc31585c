// The tray icon: which picture each network type and signal percentage shows, what it registers
// with the notification area, its menu, and its removal.
#include "ui/TrayIcon.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "shell/testing/ShellTesting.h"
#include "support/UiTestSupport.h"
#include "ui/TrayMessages.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Messages.h"

namespace ui_test {
namespace {

namespace shell = tovisk::shell::testing;

// The icon's owner: a window of its own, so the main window's start-up may register its icon too.
class TrayIcon : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The window procedure answers 0 to every message. The handle is put straight into
        // m_owner, so TearDown has to undo it by hand.
        m_owner.m_hWnd =
            tovisk::win32::CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
    }
    void TearDown() override {
        // Destroy first, then clear the handle, so that m_owner's own destructor finds no handle
        // to a window already gone.
        DestroyWindow(m_owner.m_hWnd);
        m_owner.m_hWnd = nullptr;
        UiTest::TearDown();
    }

    HICON Shown() const {
        const auto icon = shell::IconOf(m_owner.m_hWnd, TRAY_ICON_ID);
        return icon ? icon->icon : nullptr;
    }

    CWnd m_owner;
};

// LoadIconW returns a shared icon, the same handle for each load of one resource, so the tests can
// tell pictures apart by comparing handles.
HICON Icon(int id) {
    return LoadIconW(nullptr, MAKEINTRESOURCEW(id));
}

TEST_F(TrayIcon, RegistersTheNoNetworkIconWithItsCallbackAndNoTip) {
    {
        CTrayIcon tray;
        // Type 4 at 0 percent would be IDI_SIGNAL_WCDMA_1 in UpdateIcon, yet Register below shows
        // IDI_NO_NETWORK: the first picture isn't derived from these starting values.
        EXPECT_EQ(tray.m_networkType, 4);
        EXPECT_EQ(tray.m_signalPercent, 0);
        EXPECT_FALSE(shell::IconOf(m_owner.m_hWnd, TRAY_ICON_ID));
        EXPECT_TRUE(tray.Register(&m_owner));
        EXPECT_EQ(tray.m_pOwner, &m_owner);
        const auto icon = shell::IconOf(m_owner.m_hWnd, TRAY_ICON_ID);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->icon, Icon(IDI_NO_NETWORK));
        EXPECT_EQ(icon->callbackMessage, WM_TRAY_NOTIFY);
        EXPECT_EQ(icon->tip, L"");
        // Without NIF_TIP the shell ignores the tip text.
        EXPECT_EQ(tray.m_notifyData.uFlags, NIF_MESSAGE | NIF_ICON);
        EXPECT_EQ(tray.m_notifyData.cbSize, sizeof(NOTIFYICONDATAW));
        CMenu* popup = tray.m_menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuItemCount(), 12);
    }
}

// One input pair and the resource id expected for it. Types 1 to 3, 4, and 5 to 7 form the three
// families; any other type gives IDI_NO_NETWORK whatever the percentage.
struct IconCase {
    int networkType;
    int signalPercent;
    int icon;
};

// Families by network type, levels by percentage (80..100, 60..79, 40..59, 20..39, else one bar).
const IconCase kIconCases[] = {
    {4, 60, IDI_SIGNAL_WCDMA_4}, {4, 59, IDI_SIGNAL_WCDMA_3}, {4, 80, IDI_SIGNAL_WCDMA_5},
    {4, 0, IDI_SIGNAL_WCDMA_1},  {7, 100, IDI_SIGNAL_HSPA_5}, {7, 101, IDI_SIGNAL_HSPA_1},
    {5, 40, IDI_SIGNAL_HSPA_3},  {6, 39, IDI_SIGNAL_HSPA_2},  {3, 19, IDI_SIGNAL_2G_1},
    {3, 20, IDI_SIGNAL_2G_2},    {1, 79, IDI_SIGNAL_2G_4},    {2, 309, IDI_SIGNAL_2G_1},
    {1, -3, IDI_SIGNAL_2G_1},    {0, 100, IDI_NO_NETWORK},    {8, 100, IDI_NO_NETWORK},
    {-1, 60, IDI_NO_NETWORK},
};

TEST_F(TrayIcon, UpdateShowsTheFamilyOfTheTypeAtTheLevelOfThePercentage) {
    {
        CTrayIcon tray;
        // One object serves every row, so each picture must replace the one left by the row
        // before.
        tray.Register(&m_owner);
        for (const IconCase& row : kIconCases) {
            SCOPED_TRACE(testing::Message() << row.networkType << " " << row.signalPercent);
            tray.m_networkType = row.networkType;
            tray.m_signalPercent = row.signalPercent;
            EXPECT_TRUE(tray.UpdateIcon());
            EXPECT_EQ(Shown(), Icon(row.icon));
            // NIF_ICON alone makes the shell change the picture and keep the callback message set
            // by Register.
            EXPECT_EQ(tray.m_notifyData.uFlags, static_cast<UINT>(NIF_ICON));
        }
    }
}

// The type is still the constructor's 4, and 96 falls in 80..100, hence the fifth WCDMA level.
TEST_F(TrayIcon, AFirstSignalReportAloneShowsDarkBlue) {
    CTrayIcon tray;
    tray.Register(&m_owner);
    tray.m_signalPercent = 96;
    tray.UpdateIcon();
    EXPECT_EQ(Shown(), Icon(IDI_SIGNAL_WCDMA_5));
}

TEST_F(TrayIcon, TheShellHearsOnlyOfANewPicture) {
    CTrayIcon tray;
    tray.Register(&m_owner);
    tray.m_networkType = 4;
    tray.m_signalPercent = 60;
    ASSERT_TRUE(tray.UpdateIcon());
    // Taken out behind the object's back: a modify that reaches the shell now fails.
    NOTIFYICONDATAW removed = tray.m_notifyData;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &removed));
    // 79 shares the 60..79 level with 60, so the picture is unchanged and UpdateIcon succeeds
    // without calling the shell.
    tray.m_signalPercent = 79;
    EXPECT_TRUE(tray.UpdateIcon());
    EXPECT_EQ(tray.m_notifyData.hIcon, Icon(IDI_SIGNAL_WCDMA_4));
    // 80 starts the next level, so a modify is sent and fails. The new handle stays in
    // m_notifyData even then.
    tray.m_signalPercent = 80;
    EXPECT_FALSE(tray.UpdateIcon());
    EXPECT_EQ(tray.m_notifyData.hIcon, Icon(IDI_SIGNAL_WCDMA_5));
}

TEST_F(TrayIcon, DestroyingItRemovesTheIcon) {
    {
        CTrayIcon tray;
        tray.Register(&m_owner);
        ASSERT_TRUE(shell::IconOf(m_owner.m_hWnd, TRAY_ICON_ID));
    }
    // The owner window still exists here, so the icon's absence comes from the destructor.
    EXPECT_FALSE(shell::IconOf(m_owner.m_hWnd, TRAY_ICON_ID));
    // An icon that was never registered leaves nothing behind either.
    const CTrayIcon unregistered;
}

}  // namespace
}  // namespace ui_test
