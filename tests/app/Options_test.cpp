// The program's options: the version and the help on standard output with status 0, anything it
// does not know refused with the usage on standard error and status 2, and in every case nothing
// started (no log written).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

struct OptionRow {
    std::vector<std::string> arguments;
    int status;
    std::string output;  // standard output, from its start
    std::string errors;  // found in standard error
};

TEST(ProgramOptions, EachOptionLineEndsAsItShouldWithoutStartingAnything) {
    const OptionRow rows[] = {
        {{"--version"}, 0, "Tovisk 1.0.0.1\n", ""},
        {{"--help"}, 0, "Usage: tovisk [--data-dir DIR] | --demo [--dialect huawei|ec169|zte]\n", ""},
        {{"--start-at-login", "maybe"}, 2, "", "--start-at-login wants on or off"},
        {{"--data-dir"}, 2, "", "--data-dir wants a folder"},
        {{"--data-dir="}, 2, "", "--data-dir wants a folder"},
        {{"--demo", "--data-dir", "x"}, 2, "", "the demo keeps its files in a folder of its own"},
        {{"--demo", "--version"}, 0, "Tovisk 1.0.0.1\n", ""},
        {{"--bogus"}, 2, "", "tovisk: unknown option '--bogus'"},
        {{"-platform", "offscreen"}, 2, "", "tovisk: unknown option '-platform'"},
        {{"--demo", "--dialect", "nokia"}, 2, "", "unknown dialect 'nokia' (huawei, ec169 or zte)"},
        {{"--demo", "--dialect=sony"}, 2, "", "unknown dialect 'sony'"},
        {{"--demo", "--dialect"}, 2, "", "--dialect wants huawei, ec169 or zte"},
        {{"--dialect", "zte"}, 2, "", "--dialect chooses the demo's stick; use it with --demo"},
        {{"--help", "--bogus"}, 2, "", "unknown option '--bogus'"},
    };
    for (const OptionRow& row : rows) {
        std::string line;
        for (const std::string& argument : row.arguments) {
            line += argument + " ";
        }
        SCOPED_TRACE(line);
        ProgramRun program;
        ASSERT_TRUE(program.Start(row.arguments));
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(status));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.status);
        EXPECT_TRUE(program.Output().starts_with(row.output)) << program.Output();
        if (row.errors.empty()) {
            EXPECT_EQ(program.Errors(), "");
        } else {
            EXPECT_NE(program.Errors().find(row.errors), std::string::npos) << program.Errors();
            // The usage follows every refusal.
            EXPECT_NE(program.Errors().find("Usage: tovisk"), std::string::npos) << program.Errors();
            EXPECT_EQ(program.Output(), "");
        }
        EXPECT_EQ(program.Log(), "");
        EXPECT_FALSE(std::filesystem::exists(program.DemoFolder()));
    }
}

}  // namespace
