/*
 * Checks how command-line words become simulator options or a refusal. Parse runs the parser on a
 * list of words and gives back its result, with the error text for tests that ask for it. Accepted
 * lines are compared field by field, refused ones by their exact message.
 */
#include <gtest/gtest.h>

#include "modemsim/ProgramArguments.h"

namespace modemsim {
namespace {

std::optional<ProgramArguments> Parse(const std::vector<std::string_view>& args,
                                      std::string* error = nullptr) {
    std::string message;
    auto result = ParseProgramArguments(args, message);
    if (error) {
        *error = message;
    }
    return result;
}

TEST(ProgramArguments, ReadsEveryOption) {
    const auto arguments = Parse({"--dialect", "ec169", "--delay", "250", "--split", "--data-call"});
    // Stops here on a refusal, since reading an empty optional below would be undefined.
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(arguments->options.dialect, Dialect::HuaweiEC169);
    EXPECT_EQ(arguments->options.answerDelayMs, 250);
    EXPECT_TRUE(arguments->options.splitLines);
    EXPECT_TRUE(arguments->dataCall);
    EXPECT_EQ(Parse({"--dialect", "zte"})->options.dialect, Dialect::Zte);
    EXPECT_EQ(Parse({"--dialect", "huawei"})->options.dialect, Dialect::HuaweiE);
    // Help is accepted without --dialect, which is otherwise required.
    EXPECT_TRUE(Parse({"--help"})->help);
}

TEST(ProgramArguments, RefusesWhatItCannotUseWithAReason) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // 60001 is one past the upper limit, and 5ms begins with a good number but is refused for what
    // follows it.
    const Case cases[] = {
        {{}, "--dialect is required"},
        {{"--dialect"}, "--dialect needs a value"},
        {{"--dialect", "zte", "--delay"}, "--delay needs a value"},
        {{"--dialect", "nokia"}, "unknown dialect \"nokia\""},
        {{"--dialect", "zte", "--delay", "-1"}, "the delay \"-1\" is no number of 0 to 60000 ms"},
        {{"--dialect", "zte", "--delay", "60001"}, "the delay \"60001\" is no number of 0 to 60000 ms"},
        {{"--dialect", "zte", "--delay", "5ms"}, "the delay \"5ms\" is no number of 0 to 60000 ms"},
        {{"--dialect", "zte", "--slow"}, "unexpected argument \"--slow\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace modemsim
