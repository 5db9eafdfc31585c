/*
 * Runs real child processes through RunHelper and checks the exit status and message it gives
 * back. A run that is stopped, late or never started reports -1 and a message of its own.
 */
#include "profiles/HelperProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tovisk::profiles {
namespace {

TEST(HelperProcess, GivesTheExitStatusAndWhatTheChildSaid) {
    struct Row {
        const char* script;
        int exitCode;
        const char* message;
    };
    // The message may come from either output stream, and the newline that echo adds is gone from
    // it.
    const Row rows[] = {
        {"read line; echo \"got $line\"", 0, "got action=write"},
        {"echo refused >&2; exit 1", 1, "refused"},
        // pkexec when the password dialog is dismissed: it never reads its input.
        {"exit 126", 126, ""},
    };
    for (const Row& row : rows) {
        const HelperOutcome outcome = RunHelper({"/bin/sh", "-c", row.script}, "action=write\n", -1, 20000);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << row.script;
        EXPECT_EQ(outcome.message, row.message) << row.script;
    }
}

TEST(HelperProcess, ARunEndsWhenStoppedOrOutOfTime) {
    int stop[2];
    ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
    // The byte is written before the run, so the stop descriptor is readable from the start and
    // the 60-second sleep is cut short.
    ASSERT_EQ(write(stop[1], "x", 1), 1);
    const HelperOutcome stopped = RunHelper({"/bin/sleep", "60"}, "", stop[0], 60000);
    EXPECT_EQ(stopped.exitCode, -1);
    EXPECT_EQ(stopped.message, "stopped");
    close(stop[0]);
    close(stop[1]);

    const HelperOutcome late = RunHelper({"/bin/sleep", "60"}, "", -1, 100);
    EXPECT_EQ(late.exitCode, -1);
    EXPECT_EQ(late.message, "the profile writer did not finish in time");

    const HelperOutcome missing = RunHelper({"/nonexistent/pkexec"}, "", -1, 1000);
    EXPECT_EQ(missing.exitCode, -1);
    EXPECT_EQ(missing.message, "cannot start /nonexistent/pkexec");
}

}  // namespace
}  // namespace tovisk::profiles
