// The settings dialog: it shows the settings, OK saves what it shows and applies it at once, a
// field that holds no number it takes is named and keeps the dialog open, Cancel changes nothing,
// without a keyring "Remember password" is greyed out with the reason, and "Start at login" shows
// and sets the autostart entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "history/History.h"
#include "res/resource.h"
#include "settings/Autostart.h"
#include "settings/SettingsStore.h"
#include "support/UiTestSupport.h"
#include "ui/SettingsDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/MessageBoxRecorder.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

// Opens the settings dialog modally, works its controls from inside, and then checks the settings
// store, the settings file and the autostart entry. SetUp redirects both paths into the test's
// folder and replaces the session bus address, so a test starts with neither file present and no
// keyring to reach. WithDialog passes the open dialog to the test's body, which has to end it with
// OK or Cancel before control returns. What the dialog changed is read afterwards through
// CSettingsStore::Instance() and IsStartAtLogin().
class SettingsDialog : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The shared history and settings objects are shut down before the paths change, so the
        // first Instance() call of a test comes after its own path is set.
        CHistory::Shutdown();
        CSettingsStore::Shutdown();
        // A bus of nobody's: no keyring answers on it.
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            m_bus = bus;
        }
        // The last argument overwrites a value already there, which is why the old one was copied
        // to m_bus first.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
        m_path = m_folder / "config" / "tovisk.conf";
        CSettingsStore::SetPath(m_path);
        m_entry = m_folder / "config" / "autostart" / "tovisk.desktop";
        SetAutostartEntryPath(m_entry);
    }
    void TearDown() override {
        // The store is shut down while its path still points into the test's folder, and the path
        // is reset after that.
        CSettingsStore::Shutdown();
        CSettingsStore::SetPath({});
        SetAutostartEntryPath({});
        CHistory::Shutdown();
        // An empty m_bus means SetUp found no address to keep, so the variable is removed rather
        // than set to nothing.
        if (m_bus.empty()) {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        } else {
            setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.c_str(), 1);
        }
        UiTest::TearDown();
    }
    // Opens the dialog and calls `body` once it shows; the body ends it.
    static int WithDialog(const std::function<void(CSettingsDlg&)>& body) {
        CSettingsDlg dialog(LiveConnection{});
        // The answer has to be in place before DoModal, which does not return until the dialog has
        // ended. The result is the id of the button that ended it.
        seams::ModalAnswer answer([&](CDialog&) { body(dialog); });
        return static_cast<int>(dialog.DoModal());
    }

    std::filesystem::path m_path;
    std::filesystem::path m_entry;
    std::string m_bus;
};

TEST_F(SettingsDialog, OkSavesWhatItShowsAndItAppliesAtOnce) {
    const int result = WithDialog([&](CSettingsDlg& dialog) {
        // No settings file exists yet, so these are the defaults. The clicks below turn boxes on
        // because they start unticked.
        EXPECT_EQ(dialog.m_reconnect.GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(TextOf(dialog.m_tries), L"0");
        EXPECT_EQ(TextOf(dialog.m_period), L"A month from a billing day");
        EXPECT_EQ(TextOf(dialog.m_periodLength), L"1");
        seams::Click(dialog.m_reconnect.m_hWnd);
        seams::Click(dialog.m_connectAtStart.m_hWnd);
        seams::Click(dialog.m_startAtLogin.m_hWnd);
        dialog.m_tries.SetWindowText(L"12");
        dialog.m_dataLimit.SetWindowText(L"5000");
        dialog.m_periodLength.SetWindowText(L"15");
        dialog.m_timeLimit.SetWindowText(L"40");
        dialog.m_action.SetCurSel(1);
        // Handles what is still waiting, such as repaints, so that the image shows the new values.
        seams::ProcessPending();
        EXPECT_TRUE(
            seams::SaveWindowImage(dialog.m_hWnd, std::string(TOVISK_BUILD_DIR) + "/settings-dialog.png"));
        // SendMessage returns after the handler has run, so OK is dealt with by the time the body
        // ends.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    });
    EXPECT_EQ(result, IDOK);
    // This is a copy, which stays valid for the comparison after the store is shut down below.
    const ToviskSettings applied = CSettingsStore::Instance()->Get();
    EXPECT_TRUE(applied.reconnect);
    EXPECT_TRUE(applied.connectAtStart);
    EXPECT_EQ(applied.reconnectTries, 12);
    EXPECT_EQ(applied.usage.dataLimitMb, 5000U);
    EXPECT_EQ(applied.usage.billingDay, 15);
    EXPECT_EQ(applied.usage.timeLimitHours, 40U);
    EXPECT_EQ(applied.usage.action, LimitAction::WarnAndDisconnect);
    EXPECT_TRUE(IsStartAtLogin());
    // Shutting the store down discards the settings in memory; the next Instance() has to get them
    // from the file.
    CSettingsStore::Shutdown();
    EXPECT_EQ(CSettingsStore::Instance()->Get(), applied) << "and saved";
}

TEST_F(SettingsDialog, ABadFieldIsNamedAndCancelKeepsEverything) {
    tovisk::win32::MessageBoxRecorder boxes(IDOK);
    const int result = WithDialog([&](CSettingsDlg& dialog) {
        // A valid change goes along with the bad field, so the check for reconnect at the end
        // would reveal a partial save.
        seams::Click(dialog.m_reconnect.m_hWnd);
        dialog.m_dataLimit.SetWindowText(L"lots");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        // The refused OK leaves the dialog open, so the body still has to end it with Cancel.
        EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.boxes().size(), 1U);
    EXPECT_EQ(boxes.boxes()[0].text, L"The data limit must be a whole number from 0 to 100000000.");
    EXPECT_FALSE(CSettingsStore::Instance()->Get().reconnect);
    // Neither the refused OK nor Cancel may create the settings file.
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(SettingsDialog, StartAtLoginShowsTheAutostartEntryAndOkInstallsOrRemovesIt) {
    // Ticked and cancelled, nothing is written; ticked and confirmed, the entry is there and the
    // box shows it next time; unticked and confirmed, it is gone.
    struct Step {
        bool shownBefore;
        int button;
        bool entryAfter;
    };
    // The steps share the entry on disk and depend on their order: what one leaves in entryAfter
    // is what the next expects in shownBefore. The second installs the entry, so the third finds
    // the box ticked.
    for (const Step& step :
         {Step{false, IDCANCEL, false}, Step{false, IDOK, true}, Step{true, IDOK, false}}) {
        WithDialog([&](CSettingsDlg& dialog) {
            EXPECT_EQ(dialog.m_startAtLogin.GetCheck(), step.shownBefore ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(TextOf(dialog.m_startAtLogin), L"Start at login");
            // A click toggles the box. In the third step it therefore unticks it, and OK removes
            // the entry.
            seams::Click(dialog.m_startAtLogin.m_hWnd);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED));
        });
        EXPECT_EQ(std::filesystem::exists(m_entry), step.entryAfter) << step.button;
        EXPECT_EQ(IsStartAtLogin(), step.entryAfter);
    }
}

TEST_F(SettingsDialog, AnAutostartEntryThatCannotBeWrittenIsToldAndTheSettingsStillApply) {
    // A file where the autostart folder should be.
    std::filesystem::create_directories(m_entry.parent_path().parent_path());
    // The plain file takes the name of the folder, so no entry can be created beneath it.
    std::ofstream(m_entry.parent_path()) << "not a folder";
    tovisk::win32::MessageBoxRecorder boxes(IDOK);
    WithDialog([&](CSettingsDlg& dialog) {
        seams::Click(dialog.m_startAtLogin.m_hWnd);
        // Changed together with the autostart box to show that the failure of one does not hold
        // back the other.
        seams::Click(dialog.m_reconnect.m_hWnd);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    });
    ASSERT_EQ(boxes.boxes().size(), 1U);
    EXPECT_EQ(boxes.boxes()[0].text, L"The settings apply, but the autostart entry could not be changed.");
    EXPECT_TRUE(CSettingsStore::Instance()->Get().reconnect);
    EXPECT_FALSE(IsStartAtLogin());
}

TEST_F(SettingsDialog, WithoutAKeyringRememberPasswordIsGreyedOutWithTheReason) {
    WithDialog([&](CSettingsDlg& dialog) {
        EXPECT_FALSE(dialog.m_remember.IsWindowEnabled());
        // Position 0 makes this a prefix test; the text after the colon is left open.
        EXPECT_EQ(TextOf(dialog.m_keyringNote).rfind(L"No desktop session bus: ", 0), 0U)
            << TextOf(dialog.m_keyringNote).size();
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    });
}

}  // namespace
}  // namespace ui_test
