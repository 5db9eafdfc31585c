// The demo: each dialect's stick is found and started, its files go to the demo's own folder (said
// on standard output) and never to the folder it was started from, and SIGTERM ends it cleanly.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

TEST(Demo, EachStickIsFoundAndTheFilesGoToTheDemosOwnFolder) {
    const std::pair<const char*, const char*> sticks[] = {
        {"huawei", "Info : Initialize Huawei modem\n"},
        {"ec169", "Info : Initialize Huawei modem\n"},
        {"zte", "Info : Initialize ZTE modem\n"},
    };
    for (const auto& [dialect, start] : sticks) {
        SCOPED_TRACE(dialect);
        ProgramRun program;
        program.ReadLogFrom(program.DemoFolder());
        ASSERT_TRUE(program.Start({"--demo", "--dialect", dialect}));
        ASSERT_TRUE(program.WaitForLog(start)) << program.Log() << program.Errors();
        EXPECT_EQ(program.Output(),
                  "Tovisk demo: Log.txt and History are kept in " + program.DemoFolder().string() + "\n");

        program.Signal(SIGTERM);
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status));
        ASSERT_TRUE(WIFEXITED(status)) << program.Errors();
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(program.Log().ends_with("Info : Application Shutting down\n")) << program.Log();
        EXPECT_FALSE(std::filesystem::exists(program.Folder() / "Log.txt"));
        EXPECT_FALSE(std::filesystem::exists(program.Folder() / "History"));
    }
}

}  // namespace
