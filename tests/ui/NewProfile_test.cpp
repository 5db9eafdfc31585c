// The new-profile assistant in the main window: opened from the tray menu, and by Connect with an
// empty Profile list; filled from the SIM and the providers' database; writing through a stand-in
// pkexec that runs the helper's test build under a folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialup/Dialup.h"
#include "modem/Modem.h"
#include "profiles/NewProfileDlg.h"
#include "profiles/ProfileSettings.h"
#include "ras/SimulatedRas.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;
namespace seams = tovisk::user32::testing;
namespace profiles = tovisk::profiles;

// A file that cannot be opened reads as an empty string, so a check that some text is present
// fails on a missing file, while a check that text is absent would pass on one.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NewProfile : public DesktopTest {
protected:
    // The order matters: m_saved must be read before the settings are replaced, because TearDown
    // puts it back and WriteStandIn takes the installed helper's path from it, and m_root must be
    // set before WriteStandIn puts it into the script.
    void SetUp() override {
        DesktopTest::SetUp();
        m_saved = profiles::GetProfileSettings();
        m_root = m_folder / "root";
        fs::create_directories(m_root / "etc/ppp/peers");
        fs::create_directories(m_root / "etc/chatscripts");
        fs::create_directories(m_root / "dev");
        // The helper refuses a modem port that does not exist under its root, so the port typed by
        // the tests needs an entry here. A link to /dev/null provides one without the rights that
        // making a device node takes.
        fs::create_symlink("/dev/null", m_root / "dev/ttyUSB0");
        // A profile the assistant did not write: the refusal test expects it to be neither
        // replaced nor removed.
        std::ofstream(m_root / "etc/ppp/peers/provider") << "/dev/modem\n";
        WriteStandIn(0);
        // The writer command keeps its usual shape, a launcher followed by the helper's path, with
        // only the launcher swapped. The script therefore sees the installed helper's path as $1
        // and can check it.
        profiles::SetProfileSettings({std::string(TOVISK_FIXTURES) + "/providers/networks.xml",
                                      (m_root / "etc/ppp/peers").string(),
                                      (m_root / "etc/chatscripts").string(),
                                      {(m_folder / "pkexec").string(), m_saved.writerCommand.back()}});
    }
    // The profile settings are shared by the whole process, so they are put back even though the
    // next test of this class sets its own.
    void TearDown() override {
        profiles::SetProfileSettings(m_saved);
        DesktopTest::TearDown();
    }

    // pkexec's stand-in: it checks that it was asked to run the installed helper, then runs the
    // helper's test build under the test's folder. `refusal` non-zero answers as pkexec does when
    // the user dismisses its password dialog.
    void WriteStandIn(int refusal) {
        // Opening the stream truncates the file, so a test can call this again halfway through to
        // change how the next write is answered.
        const fs::path standIn = m_folder / "pkexec";
        std::ofstream script(standIn);
        script << "#!/bin/sh\n"
               << "[ \"$1\" = '" << m_saved.writerCommand.back()
               << "' ] || { echo \"unexpected $1\" >&2; exit 3; }\n";
        // The exit stands before the exec line, so with a refusal such as 126 the helper never
        // starts and nothing can be written.
        if (refusal != 0) {
            script << "exit " << refusal << "\n";
        }
        // With exec the helper replaces the shell, so its exit status and its output reach the
        // dialog directly, as they would from the real launcher.
        script << "exec '" << TOVISK_PEER_WRITER_TEST << "' --root '" << m_root.string() << "'\n";
        // Closed by hand rather than at the end of the scope: the text must be flushed before the
        // script runs, and Linux refuses to execute a file that is still open for writing.
        script.close();
        // A newly created file has no execute permission, and without it the dialog could not
        // start the script.
        fs::permissions(standIn, fs::perms::owner_all);
    }

    // Opens the assistant from the tray menu and hands it to `body`.
    void FromTray(CWatchedWindow& window, const std::function<void(CNewProfileDlg&)>& body) {
        // An ASSERT inside the handler leaves only the handler, and a command that opens no dialog
        // never calls it. The flag makes both cases fail here instead of passing unnoticed.
        bool opened = false;
        m_otherDialog = [&](CDialog& dialog) {
            auto* assistant = dynamic_cast<CNewProfileDlg*>(&dialog);
            ASSERT_NE(assistant, nullptr);
            opened = true;
            body(*assistant);
            // A successful write or removal has already hidden the dialog. One that is still open
            // is cancelled, since SendMessage below does not return until the modal dialog has
            // ended.
            if (assistant->IsWindowVisible() != FALSE) {
                seams::Click(assistant->GetDlgItem(IDCANCEL)->m_hWnd);
            }
        };
        window.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_NEW_PROFILE, 0));
        EXPECT_TRUE(opened);
    }

    // Presses a button of the assistant and waits for the writer, if it started, to end.
    static void Press(CNewProfileDlg& dialog, int button) {
        // A press can end in two ways: the dialog hides itself on success, or stays open with the
        // Write button enabled and the reason in its note. The wait accepts either, so the caller
        // has to check which one it got.
        seams::Click(dialog.GetDlgItem(button)->m_hWnd);
        EXPECT_TRUE(seams::RunUntil(
            [&] { return dialog.IsWindowVisible() == FALSE || dialog.m_write.IsWindowEnabled() != FALSE; },
            20000));
    }

    // Besides being restored in TearDown, this is where WriteStandIn finds the installed helper's
    // path.
    profiles::ProfileSettings m_saved;
    // Stands for "/" to the helper only. Tests type device paths without it, such as /dev/ttyUSB0,
    // and look for the results below it.
    fs::path m_root;
};

TEST_F(NewProfile, TheSimChoosesProviderAndPlanAndThePlanCredentialsAreWritten) {
    // The new profile's name is deliberately the second entry, so the check at the end can tell
    // "the new profile was chosen" from "the first entry was chosen".
    tovisk::ras::sim::SetEntries({L"Demo Internet", L"vodafone"});
    PlugStick(modemsim::Dialect::HuaweiE);  // its SIM is Vodafone Spain's, 214 01
    CWatchedWindow window;
    Run(window, [&] {
        // The assistant takes its starting choice from the SIM, so the IMSI must have been read
        // before it opens. The pointer is tested first because it stays null until the stick is
        // found.
        ASSERT_TRUE(seams::RunUntil(
            [&] { return window.m_pModem != nullptr && !window.m_pModem->GetSimIdentity().imsi.empty(); },
            20000));
        FromTray(window, [&](CNewProfileDlg& dialog) {
            EXPECT_EQ(TextOf(dialog.m_country), L"Spain (ES)");
            EXPECT_EQ(TextOf(dialog.m_provider), L"Vodafone");
            EXPECT_EQ(TextOf(dialog.m_plan), L"Contrato (airtelwap.es)");
            EXPECT_EQ(dialog.m_plan.GetCount(), 2);
            EXPECT_EQ(TextOf(dialog.m_apn), L"airtelwap.es");
            EXPECT_EQ(TextOf(dialog.m_user), L"wap@wap");
            EXPECT_EQ(TextOf(dialog.m_name), L"vodafone");
            EXPECT_EQ(TextOf(dialog.m_device), L"");  // no modem port known: the user types it
            EXPECT_EQ(TextOf(dialog.m_note), L"");
            EXPECT_TRUE(
                seams::SaveWindowImage(dialog.m_hWnd, std::string(TOVISK_BUILD_DIR) + "/new-profile.png"));

            // Another plan fills its own fields.
            dialog.m_plan.SetCurSel(1);
            // SetCurSel does not send CBN_SELCHANGE, so the notification a user's choice would
            // cause is sent by hand. Without it the fields would keep the previous plan's values.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NP_PLAN, CBN_SELCHANGE));
            EXPECT_EQ(TextOf(dialog.m_apn), L"ac.vodafone.es");
            EXPECT_EQ(TextOf(dialog.m_user), L"vodafone");
            // Back to the first plan, so the files checked below must hold airtelwap.es and
            // wap@wap: values left over from the second plan would show up there.
            dialog.m_plan.SetCurSel(0);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NP_PLAN, CBN_SELCHANGE));

            dialog.m_device.SetWindowText(L"/dev/ttyUSB0");
            Press(dialog, IDOK);
            EXPECT_EQ(dialog.IsWindowVisible(), FALSE) << TextOf(dialog.m_note);
        });
        // The list is filled again, with the new profile chosen.
        EXPECT_EQ(TextOf(window.m_profile), L"vodafone");
    });
    const std::string peer = ReadFile(m_root / "etc/ppp/peers/vodafone");
    EXPECT_NE(peer.find("user \"wap@wap\"\n"), std::string::npos) << peer;
    EXPECT_NE(ReadFile(m_root / "etc/chatscripts/vodafone").find("\"airtelwap.es\""), std::string::npos);
    // The fields are the user, the profile name and the password. The test never types wap125, so
    // it can only have come with the chosen plan, and such a password is written, unlike a typed
    // one.
    EXPECT_NE(ReadFile(m_root / "etc/ppp/pap-secrets").find("\"wap@wap\" \"vodafone\" \"wap125\""),
              std::string::npos);
}

// A password the user types is the user's to type at each dial: it is never written.
TEST_F(NewProfile, ATypedPasswordIsNeverWritten) {
    CWatchedWindow window;
    Run(window, [&] {
        FromTray(window, [&](CNewProfileDlg& dialog) {
            EXPECT_EQ(dialog.m_country.GetCurSel(), -1);  // no stick: nothing to start from
            dialog.m_apn.SetWindowText(L"internet");
            dialog.m_user.SetWindowText(L"me");
            dialog.m_password.SetWindowText(L"typed-secret");
            dialog.m_name.SetWindowText(L"mine");
            dialog.m_device.SetWindowText(L"/dev/ttyUSB0");
            Press(dialog, IDOK);
            EXPECT_EQ(dialog.IsWindowVisible(), FALSE) << TextOf(dialog.m_note);
        });
    });
    // Shows that the profile really was written; otherwise the search below could pass simply
    // because there was nothing to find.
    EXPECT_NE(ReadFile(m_root / "etc/ppp/peers/mine").find("user \"me\"\n"), std::string::npos);
    // The whole tree is searched rather than the known files, so a password that ended up in an
    // unexpected place is found too.
    for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
        // This skips the folders and also dev/ttyUSB0, since the check follows the link to
        // /dev/null, which is not a regular file.
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(entry.path()).find("typed-secret"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(NewProfile, RefusalsAreSaidAndTheDialogStaysOpen) {
    CWatchedWindow window;
    Run(window, [&] {
        FromTray(window, [&](CNewProfileDlg& dialog) {
            // One attempt: the three fields to type and the exact note expected after Write.
            struct Row {
                const wchar_t* name;
                const wchar_t* apn;
                const wchar_t* device;
                const wchar_t* note;
            };
            // Each row has a single thing wrong with it, so the note can have only one cause. The
            // last one has a port of the right form that is absent from the test's root, so it
            // gets past the dialog's own checks and is refused by the helper.
            const Row rows[] = {
                {L"../x", L"internet", L"/dev/ttyUSB0",
                 L"Not written: the profile name may hold only letters, digits, '.', '_' and '-'."},
                {L"a", L"bad apn", L"/dev/ttyUSB0",
                 L"Not written: the access point name may hold only letters, digits, '-' and '.'."},
                {L"a", L"internet", L"/dev/sda",
                 L"Not written: the modem port must be /dev/ttyUSB<n>, /dev/ttyACM<n> or a "
                 L"/dev/serial/by-id/ "
                 L"entry."},
                {L"provider", L"internet", L"/dev/ttyUSB0",
                 L"A profile named provider exists already and was not written here; choose another name."},
                // The helper's own refusal comes back in its words.
                {L"a", L"internet", L"/dev/ttyACM3",
                 L"The profile was not written: refused: the modem port /dev/ttyACM3 does not exist; nothing "
                 L"was written"},
            };
            // The rows share one open dialog, which also shows that a refusal leaves it ready for
            // another try.
            for (const Row& row : rows) {
                dialog.m_name.SetWindowText(row.name);
                dialog.m_apn.SetWindowText(row.apn);
                dialog.m_device.SetWindowText(row.device);
                Press(dialog, IDOK);
                EXPECT_TRUE(dialog.IsWindowVisible());
                EXPECT_EQ(TextOf(dialog.m_note), row.note);
            }
            // The user dismisses pkexec's password dialog.
            WriteStandIn(126);
            dialog.m_name.SetWindowText(L"a");
            dialog.m_device.SetWindowText(L"/dev/ttyUSB0");
            Press(dialog, IDOK);
            EXPECT_EQ(TextOf(dialog.m_note), L"Not authorised: the profile was not written.");
            // Remove only touches what the assistant wrote.
            dialog.m_name.SetWindowText(L"provider");
            Press(dialog, IDC_NP_REMOVE);
            EXPECT_EQ(TextOf(dialog.m_note),
                      L"The profile provider was not written here, so it is not removed here.");
        });
    });
    // Neither the Write nor the Remove aimed at "provider" touched its file, and none of the
    // refused attempts for "a" left a peer file behind.
    EXPECT_TRUE(fs::exists(m_root / "etc/ppp/peers/provider"));
    EXPECT_FALSE(fs::exists(m_root / "etc/ppp/peers/a"));
}

// The profile the window has selected opens for editing when the assistant wrote it.
TEST_F(NewProfile, EditsAndRemovesAProfileItWrote) {
    // The simulated service offers only "mine", so that is the profile the window has selected
    // when the assistant is opened again.
    tovisk::ras::sim::SetEntries({L"mine"});
    CWatchedWindow window;
    Run(window, [&] {
        FromTray(window, [&](CNewProfileDlg& dialog) {
            dialog.m_apn.SetWindowText(L"internet");
            dialog.m_user.SetWindowText(L"web");
            dialog.m_name.SetWindowText(L"mine");
            dialog.m_device.SetWindowText(L"/dev/ttyUSB0");
            Press(dialog, IDOK);
            EXPECT_EQ(dialog.IsWindowVisible(), FALSE) << TextOf(dialog.m_note);
        });
        // The next opening edits whichever profile is selected here, so going on without it would
        // test something else.
        ASSERT_EQ(TextOf(window.m_profile), L"mine");
        FromTray(window, [&](CNewProfileDlg& dialog) {
            EXPECT_EQ(TextOf(dialog.m_note), L"Editing mine: Write Profile replaces it, Remove removes it.");
            EXPECT_EQ(TextOf(dialog.m_name), L"mine");
            EXPECT_EQ(TextOf(dialog.m_device), L"/dev/ttyUSB0");
            EXPECT_EQ(TextOf(dialog.m_apn), L"internet");
            EXPECT_EQ(TextOf(dialog.m_user), L"web");
            dialog.m_apn.SetWindowText(L"internet.other");
            // The name is unchanged and its file exists, yet this is no refusal as it was for
            // "provider": a profile the assistant wrote may be replaced.
            Press(dialog, IDOK);
            EXPECT_EQ(dialog.IsWindowVisible(), FALSE) << TextOf(dialog.m_note);
        });
        EXPECT_NE(ReadFile(m_root / "etc/chatscripts/mine").find("\"internet.other\""), std::string::npos);
        // No field is set this time: Remove acts on the profile the assistant loaded when it
        // opened.
        FromTray(window, [&](CNewProfileDlg& dialog) {
            Press(dialog, IDC_NP_REMOVE);
            EXPECT_EQ(dialog.IsWindowVisible(), FALSE) << TextOf(dialog.m_note);
        });
    });
    // Both files the write made have to go, the peer file and the chat script.
    EXPECT_FALSE(fs::exists(m_root / "etc/ppp/peers/mine"));
    EXPECT_FALSE(fs::exists(m_root / "etc/chatscripts/mine"));
}

TEST_F(NewProfile, ConnectWithAnEmptyProfileListOpensTheAssistantAndDialsNothing) {
    CWatchedWindow window;
    Run(window, [&] {
        // The precondition of the test: with an entry in the list, Connect would have something to
        // dial.
        ASSERT_EQ(window.m_profile.GetCount(), 0);
        bool opened = false;
        m_otherDialog = [&](CDialog& dialog) {
            opened = dynamic_cast<CNewProfileDlg*>(&dialog) != nullptr;
            // Whatever dialog opened is ended, so an unexpected one makes the check below fail
            // instead of blocking the click for good.
            dialog.EndDialog(IDCANCEL);
        };
        seams::Click(window.m_connect.m_hWnd);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(g_bDialing);
    });
    const std::vector<std::string> log = LogLines();
    // The flag above shows only that no dial is under way now; the log shows that none was started
    // at all.
    EXPECT_EQ(std::find(log.begin(), log.end(), "Info : Dialing"), log.end());
}

TEST_F(NewProfile, ABrokenDatabaseLeavesTheFieldsToType) {
    profiles::SetProfileSettings({std::string(TOVISK_FIXTURES) + "/providers/cut.xml", "", "", {}});
    CWatchedWindow window;
    Run(window, [&] {
        FromTray(window, [&](CNewProfileDlg& dialog) {
            EXPECT_EQ(dialog.m_country.GetCount(), 0);
            const std::wstring note = TextOf(dialog.m_note);
            // The note is checked in three pieces, its start, the place in the file and its end,
            // so the reader's own wording of the error is left open.
            EXPECT_TRUE(note.starts_with(L"The providers' database cannot be read (")) << note;
            EXPECT_NE(note.find(L"cut.xml: line 13"), std::wstring::npos) << note;
            EXPECT_TRUE(note.ends_with(L"); type the fields by hand.")) << note;
            EXPECT_TRUE(seams::SaveWindowImage(
                dialog.m_hWnd, std::string(TOVISK_BUILD_DIR) + "/new-profile-no-database.png"));
            // The fields work without the database: a profile typed by hand goes through the same
            // write as any other.
            dialog.m_apn.SetWindowText(L"internet");
            dialog.m_name.SetWindowText(L"typed");
            dialog.m_device.SetWindowText(L"/dev/ttyUSB0");
            Press(dialog, IDOK);
            EXPECT_EQ(dialog.IsWindowVisible(), FALSE) << TextOf(dialog.m_note);
        });
    });
    EXPECT_TRUE(fs::exists(m_root / "etc/ppp/peers/typed"));
}

}  // namespace
}  // namespace ui_test
