// The program as a user runs it: its log survives a crash, and SIGTERM during discovery ends it at
// once with nothing more done.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

const std::string kStartOfSearch =
    "Info : Searching for modem\nInfo : Ports List :\n\tHUAWEI Mobile Connect - 3G PC UI Interface\n"
    "Info : Modem Found\n";

TEST(Program, AProgramKilledAfterItsStartKeepsItsLinesInTheLog) {
    ProgramRun program;
    program.ListSilentModems(3);
    ASSERT_TRUE(program.Start());
    // Each probe of a silent modem takes two seconds, so the program is still searching here.
    ASSERT_TRUE(program.WaitForLog(kStartOfSearch)) << program.Log() << program.Errors();
    program.Signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(status));
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string log = program.Log();
    EXPECT_EQ(log.find("---------------------------------- Application Starting"), 0u) << log;
    EXPECT_NE(log.find(kStartOfSearch), std::string::npos) << log;
}

TEST(Program, SigtermDuringDiscoveryEndsItWithOnlyTheShutdownLineAfter) {
    ProgramRun program;
    program.ListSilentModems(3);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForLog("Info : Modem Found\n")) << program.Log() << program.Errors();
    program.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(status)) << program.Log();
    ASSERT_TRUE(WIFEXITED(status)) << program.Errors();
    EXPECT_EQ(WEXITSTATUS(status), 0) << program.Errors();

    const std::string log = program.Log();
    const std::string end = "Info : Modem Found\nInfo : Application Shutting down\n";
    ASSERT_GE(log.size(), end.size()) << log;
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
    // No verdict of the search, no driver: nothing happened after the stop.
    for (const char* text : {"Error", "Creating", "Initialize"}) {
        EXPECT_EQ(log.find(text), std::string::npos) << text << " in\n" << log;
    }
}

}  // namespace
