// The settings at the main window: the last profile and its user name filled in at start, the
// login of a dial remembered, a settings file that cannot be used told once and left alone, and
// the dial of "Connect at start".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ras/SimulatedRas.h"
#include "settings/SettingsStore.h"
#include "support/DesktopTestSupport.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
namespace sim = tovisk::ras::sim;

// Runs the main window against a simulated stick and phonebook to check how a settings file fills
// the login fields and how a dial writes them back. The fixture points the settings store at a
// path in the test's folder. A test writes that file before it makes the window, works the
// controls in the body it hands to Run, and reads the file, boxes and log afterwards. The file
// must be written first, because the checks expect its values in the fields from the start.
class RememberedLogin : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        m_path = m_folder / "config" / "tovisk.conf";
        CSettingsStore::SetPath(m_path);
        sim::SetEntries({L"First", L"Second", L"Third"});
        sim::SetStateDelay(5);
    }
    void TearDown() override {
        // The path is static state that would outlast the fixture, so it is taken back before the
        // base class tears down.
        CSettingsStore::SetPath({});
        DesktopTest::TearDown();
    }
    void WriteSettings(const std::string& text) const {
        std::filesystem::create_directories(m_path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the window starts. Binary mode keeps the bytes as given, which the comparison
        // with SettingsText needs.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    std::string SettingsText() const {
        std::ifstream file(m_path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static std::wstring Selected(const CWatchedWindow& window) { return TextOf(window.m_profile); }

    std::filesystem::path m_path;
};

TEST_F(RememberedLogin, TheLastProfileAndItsUserNameAreFilledInAndADialIsRemembered) {
    WriteSettings("[General]\nLastProfile=Second\n[UserNames]\nSecond=web.user\nThird=other\n");
    PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        // Three is the number of entries SetUp put in the phonebook. A failed ASSERT leaves just
        // this lambda; the checks after Run still take place.
        ASSERT_TRUE(seams::RunUntil([&] { return window.m_profile.GetCount() == 3; }, 20000));
        EXPECT_EQ(Selected(window), L"Second");
        EXPECT_EQ(TextOf(window.m_userName), L"web.user");
        EXPECT_EQ(TextOf(window.m_password), L"") << "a password comes from the keyring only";
        // Index 2 is "Third", whose stored name "other" has to give way to the one typed below.
        window.m_profile.SetCurSel(2);
        window.m_userName.SetWindowText(L"new.user");
        window.m_password.SetWindowText(L"s3cret");
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        // The button that dialled also hangs up, so the second click leads to RASCS_Disconnected.
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
    });
    const std::string text = SettingsText();
    EXPECT_NE(text.find("LastProfile=Third\n"), std::string::npos) << text;
    // The dial used Third; the name stored for Second has to survive the rewrite.
    EXPECT_NE(text.find("Second=web.user\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Third=new.user\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(Boxes().size(), 0U);
}

TEST_F(RememberedLogin, AFileThatCannotBeUsedIsToldOnceAndLeftAsItIs) {
    const std::string garbage = "LastProfile=Second\n";  // no section: not a file of ours
    WriteSettings(garbage);
    PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_TRUE(seams::RunUntil([&] { return window.m_profile.GetCount() == 3; }, 20000));
        // The garbage names Second, yet the first phonebook entry is selected: nothing is taken
        // from a file that fails to parse.
        EXPECT_EQ(Selected(window), L"First");
        EXPECT_EQ(TextOf(window.m_userName), L"");
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
    });
    // A completed dial would normally save its login, as the test above shows. Here the file must
    // stay the same byte for byte.
    EXPECT_EQ(SettingsText(), garbage);
    ASSERT_EQ(Boxes().size(), 1U);
    EXPECT_EQ(Boxes()[0].caption, L"Settings");
    EXPECT_NE(Boxes()[0].text.find(L"is not a settings file (line 1)"), std::wstring::npos);
    const std::vector<std::string> log = LogLines();
    // rfind with position 0 matches at the start of a line only, which makes it a prefix test.
    EXPECT_EQ(std::count_if(
                  log.begin(), log.end(),
                  [](const std::string& line) { return line.rfind("Warning : The settings file ", 0) == 0; }),
              1);
}

TEST_F(RememberedLogin, ConnectAtStartDialsTheRememberedProfileOnceTheStickIsReady) {
    WriteSettings("[General]\nLastProfile=Third\nConnectAtStart=true\n[UserNames]\nThird=web\n");
    PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        // Nothing is clicked before this point, so the connection can come from ConnectAtStart
        // alone.
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        EXPECT_EQ(Selected(window), L"Third");
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Disconnected));
    });
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Info : Dialing"), 1);
    EXPECT_EQ(HistoryLines().size(), 1U);
}

}  // namespace
}  // namespace ui_test
