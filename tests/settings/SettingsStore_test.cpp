/*
 * Runs the settings store against real files in a temporary folder: what it loads, what it
 * reports, and when it may write. A file that cannot be read, is garbled or has values out of
 * range is held: RememberLogin then leaves it alone, and a Save by the user replaces it and ends
 * the hold. The store is a single shared instance, so a test first prepares the file and then
 * calls Reload to have it read. Checks of what was saved either read the file itself or reload
 * again.
 */
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "settings/SettingsFormat.h"

namespace {

namespace fs = std::filesystem;

class SettingsStore : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running side by side out of each other's
        // folders. The folder is removed but not made, so a test starts with no file and no parent
        // folder.
        m_folder =
            fs::temp_directory_path() / ("tovisk-settings-" + std::to_string(getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        m_path = m_folder / "tovisk" / "tovisk.conf";
        CSettingsStore::SetPath(m_path);
    }
    void TearDown() override {
        // The instance goes before its path is cleared and its file deleted. The error_code
        // overloads matter because many tests leave no file, and changing the permissions of a
        // missing one would otherwise throw.
        CSettingsStore::Shutdown();
        CSettingsStore::SetPath({});
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, ignored);
        fs::remove_all(m_folder, ignored);
    }

    void WriteFile(const std::string& text) const {
        fs::create_directories(m_path.parent_path());
        // The stream is a temporary, so it is closed, and the text written out, by the end of this
        // statement.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    // Gives an empty string when the file cannot be opened.
    std::string FileText() const {
        std::ifstream file(m_path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Acts as a restart of the program: without the Shutdown, Instance would answer from memory
    // and not from the file.
    static CSettingsStore* Reload() {
        CSettingsStore::Shutdown();
        return CSettingsStore::Instance();
    }

    fs::path m_folder;
    fs::path m_path;
};

// Each kind of file against what the program uses, what it says, and whether a remembered login
// may replace the file.
TEST_F(SettingsStore, EachKindOfFileGivesItsSettingsItsReportAndItsFate) {
    const std::string good = "[General]\nReconnect=true\n";
    const std::string garbage = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    const std::string outOfRange = "[General]\nReconnect=true\nReconnectTries=100000\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool reconnect;       // what the program uses
        const wchar_t* says;  // part of the report, or empty for none
        bool replaced;        // a remembered login writes the file
    };
    const Case cases[] = {
        {"missing", [] {}, false, L"", true},
        {"empty", [&] { WriteFile(""); }, false, L"", true},
        {"good", [&] { WriteFile(good); }, true, L"", true},
        {"garbage", [&] { WriteFile(garbage); }, false, L"is not a settings file (line 1)", false},
        {"out of range", [&] { WriteFile(outOfRange); }, true, L"values out of range: ReconnectTries=100000",
         false},
        {"a folder", [&] { fs::create_directories(m_path); }, false, L"cannot be read (not a regular file)",
         false},
        {"a pipe",
         [&] {
             // Opening a pipe that has no writer blocks a plain read, so this case would hang if
             // the store opened the path like an ordinary file.
             fs::create_directories(m_path.parent_path());
             mkfifo(m_path.c_str(), 0600);
         },
         false, L"cannot be read (not a regular file)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh folder. The calls balance with the framework's own: the first
        // TearDown undoes its SetUp, and its final TearDown undoes the last SetUp here.
        TearDown();
        SetUp();
        c.make();
        const bool existed = fs::exists(m_path);
        // Only a regular file is read here, as reading the pipe would block the test itself.
        const auto before = existed && fs::is_regular_file(m_path) ? FileText() : std::string();
        CSettingsStore* store = Reload();
        EXPECT_EQ(store->Get().reconnect, c.reconnect);
        const std::wstring problem = store->TakeProblem();
        if (*c.says == L'\0') {
            EXPECT_EQ(problem, L"");
        } else {
            EXPECT_NE(problem.find(c.says), std::wstring::npos) << problem.size();
            EXPECT_NE(problem.find(L"left as it is until you save the settings"), std::wstring::npos);
        }
        // Taking the report clears it, so a second call finds nothing.
        EXPECT_EQ(store->TakeProblem(), L"") << "reported once";

        store->RememberLogin(L"Demo Internet", L"web");
        if (c.replaced) {
            // Reloading proves the name reached the disk; the instance that was told of it would
            // know it anyway.
            EXPECT_EQ(Reload()->UserNameFor(L"Demo Internet"), L"web");
        } else if (fs::is_regular_file(m_path)) {
            EXPECT_EQ(FileText(), before);
        } else {
            // The folder or pipe must still be in place, not swapped for a settings file.
            EXPECT_FALSE(fs::is_regular_file(m_path));
        }
    }
}

TEST_F(SettingsStore, AnUnreadableFileIsReportedAndKept) {
    // Permission bits do not stop root from reading, so the file would load and the test would
    // fail.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    WriteFile("[General]\nReconnect=true\n");
    fs::permissions(m_path, fs::perms::none);
    CSettingsStore* store = Reload();
    EXPECT_FALSE(store->Get().reconnect);
    EXPECT_NE(store->TakeProblem().find(L"cannot be read (Permission denied)"), std::wstring::npos);
    store->RememberLogin(L"Demo Internet", L"web");
    // Reading is allowed again just for this check; without it FileText would return an empty
    // string.
    fs::permissions(m_path, fs::perms::owner_read);
    EXPECT_EQ(FileText(), "[General]\nReconnect=true\n");
}

TEST_F(SettingsStore, TheUsersSaveReplacesAHeldFileWholeAndReleasesIt) {
    WriteFile("garbage\n");
    CSettingsStore* store = Reload();
    ASSERT_TRUE(store->IsHeld());
    ToviskSettings chosen;
    chosen.connectAtStart = true;
    std::wstring why;
    ASSERT_TRUE(store->Save(chosen, why)) << why.size();
    EXPECT_FALSE(store->IsHeld());
    EXPECT_EQ(FileText(), FormatSettings(chosen));
    // No temporary file is left beside it, and only the user may read it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_path.parent_path())) {
        ++entries;
    }
    // The settings file itself is the one entry; a leftover temporary file would make it 2.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // With the hold gone a remembered login is written again, and it must add to the saved
    // choices, not replace them: connectAtStart and the profile both come back.
    store->RememberLogin(L"Demo Internet", L"web");
    EXPECT_TRUE(Reload()->Get().connectAtStart);
    EXPECT_EQ(CSettingsStore::Instance()->Get().lastProfile, L"Demo Internet");
}

TEST_F(SettingsStore, ASaveThatCannotBeWrittenSaysWhyAndStillApplies) {
    fs::create_directories(m_folder);
    // A plain file in the folder's place makes creating the path fail even for root, which taking
    // permissions away would not.
    std::ofstream(m_folder / "tovisk") << "a file where the folder should be";
    CSettingsStore* store = Reload();
    ToviskSettings chosen;
    chosen.reconnect = true;
    std::wstring why;
    EXPECT_FALSE(store->Save(chosen, why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(store->Get().reconnect);
}

TEST_F(SettingsStore, WithoutAPathNothingIsReadOrWritten) {
    // With an empty path the store works from memory alone: the login is still known to this
    // instance, but the folder is never made.
    CSettingsStore::SetPath({});
    CSettingsStore* store = Reload();
    store->RememberLogin(L"Demo Internet", L"web");
    EXPECT_EQ(store->UserNameFor(L"Demo Internet"), L"web");
    EXPECT_FALSE(fs::exists(m_folder));
}

}  // namespace
