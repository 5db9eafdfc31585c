// Start at login: where the autostart entry goes, its Exec line quoted whatever the program's path
// holds, and the option that installs and removes it.
#include "settings/Autostart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// The config home comes first, then the home. A relative config home is treated like a missing
// one, and with neither folder the path is empty.
TEST(Autostart, TheEntryLiesInTheConfigHomeOrElseUnderHome) {
    EXPECT_EQ(AutostartEntryPath("/cfg", "/home/ana"), fs::path("/cfg/autostart/tovisk.desktop"));
    EXPECT_EQ(AutostartEntryPath(nullptr, "/home/ana"),
              fs::path("/home/ana/.config/autostart/tovisk.desktop"));
    EXPECT_EQ(AutostartEntryPath("relative", "/home/ana"),
              fs::path("/home/ana/.config/autostart/tovisk.desktop"));
    EXPECT_EQ(AutostartEntryPath(nullptr, nullptr), fs::path());
}

TEST(Autostart, TheProgramsPathReachesExecAsOneQuotedArgument) {
    const std::string text = AutostartEntryText("/opt/my tools/$HOME`id`/to\"visk\\x");
    // An Exec value is unescaped twice, first as a string and then as a quoted argument. The
    // backslash that protects a dollar sign, backquote or double quote is therefore itself
    // doubled: $HOME stands in the file as two backslashes and $HOME.
    EXPECT_NE(text.find("\nExec=\"/opt/my tools/\\\\$HOME\\\\`id\\\\`/to\\\\\"visk\\\\\\x\"\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Application\nName=Tovisk\n")) << text;
}

TEST(Autostart, TheOptionInstallsAndRemovesTheEntryWhichIsOffUntilAsked) {
    ProgramRun program;
    const fs::path config = program.Folder() / "config";
    const fs::path entry = config / "autostart" / "tovisk.desktop";
    // "on" has to run first: both runs share one config folder, so "off" then has an entry to
    // remove.
    for (const char* value : {"on", "off"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(program.Start({"--start-at-login", value}, {"XDG_CONFIG_HOME=" + config.string()}));
        int status = 0;
        // No signal is sent, so the program must end by itself once the option is carried out.
        ASSERT_TRUE(program.WaitForEnd(status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << program.Errors();
        EXPECT_EQ(program.Output(), std::string("Tovisk starts at login: ") + value + "\n");
        EXPECT_EQ(fs::exists(entry), std::string(value) == "on");
        if (fs::exists(entry)) {
            // The entry names the program by its resolved path, and the newlines around the text
            // ensure that no further argument follows it.
            EXPECT_NE(ProgramRun::ReadFile(entry).find("\nExec=\"" + fs::canonical(TOVISK_PROGRAM).string() +
                                                       "\"\n"),
                      std::string::npos)
                << ProgramRun::ReadFile(entry);
        }
        EXPECT_FALSE(fs::exists(program.DataFolder()));
    }
}

}  // namespace
