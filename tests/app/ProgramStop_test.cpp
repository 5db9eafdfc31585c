// SIGTERM closes the program as the tray menu's Exit does, whatever the window shows: an open box
// or dialog is dismissed, a connection is hung up without a question and recorded, a dial under
// way is hung up, and the log ends with the shutdown line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/ProgramRun.h"

namespace {

struct StopRow {
    const char* name;
    // Steps that bring the window to where the stop finds it; empty: no stick, so the
    // "No Modem Found!!" box is open.
    const char* script;
    long historyLines;  // -1: whichever, the dial may or may not have connected by then
};

TEST(ProgramStop, SigtermEndsTheProgramCleanlyWhateverTheWindowShows) {
    const StopRow rows[] = {
        {"no modem box", "", 0},
        {"history dialog", "command:32771", 0},
        {"about box", "command:32772", 0},
        {"connected", "wait:1025!=NA;click:1000;wait:1048=Connected", 1},
        {"dialing", "wait:1025!=NA;click:1000;wait:1048!=Disconnected", -1},
    };
    for (const StopRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramRun program;
        const std::filesystem::path marks = program.Folder() / "marks.txt";
        if (*row.script == '\0') {
            program.ListSilentModems(0);
            ASSERT_TRUE(program.Start());
            ASSERT_TRUE(program.WaitForLog("Error: No Modem Found\n")) << program.Log();
        } else {
            program.ReadLogFrom(program.DemoFolder());
            ASSERT_TRUE(
                program.Start({"--demo"}, {"TOVISK_TEST_SCRIPT=" + std::string(row.script) + ";mark:there",
                                           "TOVISK_TEST_MARKS=" + marks.string()}));
            ASSERT_TRUE(ProgramRun::WaitForFile(marks, "mark there\n")) << ProgramRun::ReadFile(marks);
        }
        program.Signal(SIGTERM);
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status)) << program.Log();
        ASSERT_TRUE(WIFEXITED(status)) << program.Errors();
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string log = program.Log();
        EXPECT_TRUE(log.ends_with("Info : Application Shutting down\n")) << log;
        // Nothing was asked: the exit question is taken as answered Yes.
        EXPECT_EQ(program.Errors().find("Disconnect on exit?"), std::string::npos) << program.Errors();
        if (row.historyLines >= 0) {
            const std::string history = ProgramRun::ReadFile(program.DemoFolder() / "History");
            EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), row.historyLines) << history;
        }
    }
}

// A program whose GUI thread is stuck in a system call cannot close its window: after SIGTERM the
// watch gives it a grace period, then hangs up what it dialed (the pppd backend's tests show the
// hang-up), leaves the log's last line and ends with status 1. A second signal does the same at once.
TEST(ProgramStop, AProgramStuckInASystemCallStillEndsWithTheShutdownLine) {
    for (const int signals : {1, 2}) {
        SCOPED_TRACE(signals);
        ProgramRun program;
        const std::filesystem::path marks = program.Folder() / "marks.txt";
        program.ReadLogFrom(program.DemoFolder());
        // Ending at once leaves the program's threads unjoined on purpose; a ThreadSanitizer build
        // would count them as leaked and change the status.
        const char* sanitizer = std::getenv("TSAN_OPTIONS");
        const std::string threads =
            "TSAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") + ":report_thread_leaks=0";
        ASSERT_TRUE(
            program.Start({"--demo"}, {"TOVISK_TEST_SCRIPT=wait:1025!=NA;click:1000;wait:1048=Connected;"
                                       "stall:read",
                                       "TOVISK_TEST_MARKS=" + marks.string(), threads}));
        ASSERT_TRUE(ProgramRun::WaitForFile(marks, "stall:read\n"))
            << ProgramRun::ReadFile(marks) << program.Errors();
        for (int i = 0; i < signals; ++i) {
            program.Signal(SIGTERM);
        }
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status)) << program.Log();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_TRUE(program.Log().ends_with("Info : Application Shutting down\n")) << program.Log();
    }
}

}  // namespace
