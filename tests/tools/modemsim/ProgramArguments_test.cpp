/*
 * Checks the simulator's command line, the SIM PIN and wrong-PIN options included. Parse keeps
 * nothing between calls, so a case repeats the dialect even where it tests another option. Success
 * yields the filled options, failure an empty result and a reason, compared word for word.
 */
#include "modemsim/ProgramArguments.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

// The parser needs a string to write its reason to, so a local one serves callers that pass no
// error.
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
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(arguments->options.dialect, Dialect::HuaweiEC169);
    EXPECT_EQ(arguments->options.answerDelayMs, 250);
    EXPECT_TRUE(arguments->options.splitLines);
    EXPECT_TRUE(arguments->dataCall);
    EXPECT_EQ(arguments->options.simPin, "");
    // Eight digits is the longest PIN accepted.
    const auto locked = Parse({"--dialect", "zte", "--sim-pin", "12345678", "--wrong-pin", "cme"});
    ASSERT_TRUE(locked.has_value());
    EXPECT_EQ(locked->options.simPin, "12345678");
    EXPECT_EQ(locked->options.wrongPinAnswer, WrongPinAnswer::CmeError);
    EXPECT_EQ(Parse({"--dialect", "zte", "--wrong-pin", "error"})->options.wrongPinAnswer,
              WrongPinAnswer::Error);
    EXPECT_EQ(Parse({"--dialect", "zte"})->options.dialect, Dialect::Zte);
    EXPECT_EQ(Parse({"--dialect", "huawei"})->options.dialect, Dialect::HuaweiE);
    EXPECT_TRUE(Parse({"--help"})->help);
}

TEST(ProgramArguments, RefusesWhatItCannotUseWithAReason) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // PINs of 3 and 9 digits lie just outside the range of 4 to 8. The one with a quote has four
    // characters, so its length passes and only the digit check can refuse it. The value cme16
    // shows that a word which merely begins with a known answer is refused.
    const Case cases[] = {
        {{}, "--dialect is required"},
        {{"--dialect"}, "--dialect needs a value"},
        {{"--dialect", "zte", "--delay"}, "--delay needs a value"},
        {{"--dialect", "nokia"}, "unknown dialect \"nokia\""},
        {{"--dialect", "zte", "--delay", "-1"}, "the delay \"-1\" is no number of 0 to 60000 ms"},
        {{"--dialect", "zte", "--delay", "60001"}, "the delay \"60001\" is no number of 0 to 60000 ms"},
        {{"--dialect", "zte", "--delay", "5ms"}, "the delay \"5ms\" is no number of 0 to 60000 ms"},
        {{"--dialect", "zte", "--slow"}, "unexpected argument \"--slow\""},
        {{"--dialect", "zte", "--sim-pin"}, "--sim-pin needs a value"},
        {{"--dialect", "zte", "--sim-pin", "123"}, "the PIN \"123\" is not 4 to 8 digits"},
        {{"--dialect", "zte", "--sim-pin", "123456789"}, "the PIN \"123456789\" is not 4 to 8 digits"},
        {{"--dialect", "zte", "--sim-pin", "12\"4"}, "the PIN \"12\"4\" is not 4 to 8 digits"},
        {{"--dialect", "zte", "--wrong-pin", "cme16"},
         "unknown wrong-PIN answer \"cme16\"; use error or cme"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The expected reason goes out with a failed check, as it tells the table's rows apart.
        EXPECT_FALSE(Parse(c.args, &error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace modemsim
