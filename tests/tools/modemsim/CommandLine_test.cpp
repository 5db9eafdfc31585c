/*
 * Checks how received bytes become modem commands: CommandReader gathers them into lines,
 * SplitCommandLine cuts a line into commands, and Unquote and ParseNumber read single parameters.
 * Describe and Texts turn the results into plain strings, so an expectation can be written as one
 * readable value. The cases cover both accepted and refused input.
 */
#include "modemsim/CommandLine.h"

#include <gtest/gtest.h>

#include "modemsim/CommandReader.h"

namespace modemsim {
namespace {

// "E=0 +CMEE=1": each command as name and form, set parameters joined by '|'.
std::string Describe(const std::vector<Command>& commands) {
    std::string out;
    for (const Command& command : commands) {
        out += out.empty() ? "" : " ";
        out += command.name;
        switch (command.form) {
            case Form::Action:
                break;
            case Form::Read:
                out += "?";
                break;
            case Form::Test:
                out += "=?";
                break;
            case Form::Set:
                out += "=";
                for (std::size_t i = 0; i < command.args.size(); ++i) {
                    // Parameters keep their quotes, and '|' separates them because a comma may be
                    // part of a quoted text.
                    out += (i ? "|" : "") + command.args[i];
                }
                break;
        }
    }
    return out;
}

struct SplitCase {
    const char* line;
    const char* commands;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

// An empty list is still a success: "AT" alone has a value, which Describe turns into "".
TEST_P(SplitCommandLineTest, CutsTheLineIntoItsCommands) {
    const auto commands = SplitCommandLine(GetParam().line);
    ASSERT_TRUE(commands.has_value()) << GetParam().line;
    EXPECT_EQ(Describe(*commands), GetParam().commands);
}

// Names come out in upper case, and the digits of a basic command become its parameter, so "E0"
// reads "E=0" and "&C1" reads "&C=1". An S register keeps its number in the name: "S0=0" sets "S0"
// to 0. A basic command needs no separator after it, but a semicolon stands between extended ones.
INSTANTIATE_TEST_SUITE_P(
    RealCommandLines, SplitCommandLineTest,
    testing::Values(SplitCase{"AT", ""}, SplitCase{"ATZ", "Z"}, SplitCase{"ATI", "I"}, SplitCase{"ati", "I"},
                    SplitCase{"ATE0", "E=0"}, SplitCase{"ATE0 +CMEE=1", "E=0 +CMEE=1"},
                    SplitCase{"ATE0+CPMS?", "E=0 +CPMS?"}, SplitCase{"at+csq", "+CSQ"},
                    SplitCase{"AT+COPS=0,0", "+COPS=0|0"}, SplitCase{"AT+CGDCONT=?", "+CGDCONT=?"},
                    SplitCase{"AT^SYSCFG=13,1,00080000,2,4", "^SYSCFG=13|1|00080000|2|4"},
                    SplitCase{"AT+CGDCONT=1,\"IP\",\"web.apn\"", "+CGDCONT=1|\"IP\"|\"web.apn\""},
                    // Commas and semicolons inside quotes belong to the text; blanks outside are dropped.
                    SplitCase{"AT+CGDCONT=1, \"IP\" ,\"a,b;c\"", "+CGDCONT=1|\"IP\"|\"a,b;c\""},
                    SplitCase{"AT+CPIN?;+CSQ;+COPS=3,0;+COPS?", "+CPIN? +CSQ +COPS=3|0 +COPS?"},
                    SplitCase{"at^chiptemp?;^hcsq?", "^CHIPTEMP? ^HCSQ?"},
                    SplitCase{"ATQ0 V1 E1 S0=0 &C1 &D2 +FCLASS=0", "Q=0 V=1 E=1 S0=0 &C=1 &D=2 +FCLASS=0"},
                    SplitCase{"ATS7?", "S7?"}, SplitCase{"AT$TSSPCSW=?", "$TSSPCSW=?"},
                    SplitCase{"AT+ZOPRT=5", "+ZOPRT=5"}));

// One broken command refuses the whole line: "ATE0 ;+" yields nothing although E0 is valid by
// itself. "ATS0" fails because a register needs "?" or "=", and "ATS=1" because it has no number.
TEST(SplitCommandLine, RejectsBrokenSyntax) {
    for (const char* line :
         {"AT+CSQ+COPS?", "AT+", "AT+CGDCONT=1,\"IP", "ATS=1", "ATS0", "AT#", "AT&", "ATE0 ;+"}) {
        EXPECT_FALSE(SplitCommandLine(line).has_value()) << line;
    }
}

TEST(SplitCommandLine, NeedsTheAttentionPrefix) {
    EXPECT_FALSE(HasAttentionPrefix("+CSQ"));
    EXPECT_FALSE(HasAttentionPrefix("A"));
    EXPECT_TRUE(HasAttentionPrefix("aT+CSQ"));
    EXPECT_FALSE(SplitCommandLine("XYZ").has_value());
}

// No value means malformed text, which differs from an empty one: two quotes give "", a single
// quote gives nothing. ParseNumber takes digits of the given base alone, so signs, blanks,
// trailing letters and a number beyond 64 bits are refused.
TEST(CommandParameters, UnquoteAndNumbers) {
    EXPECT_EQ(Unquote("\"IP\""), "IP");
    EXPECT_EQ(Unquote("\"\""), "");
    EXPECT_FALSE(Unquote("IP").has_value());
    EXPECT_FALSE(Unquote("\"").has_value());
    EXPECT_EQ(ParseNumber("13"), 13);
    EXPECT_EQ(ParseNumber("3FFFFFFF", 16), 0x3FFFFFFF);
    EXPECT_EQ(ParseNumber("00080000", 16), 0x80000);
    for (const char* bad : {"", "1a", " 1", "-1", "99999999999999999999"}) {
        EXPECT_FALSE(ParseNumber(bad).has_value()) << bad;
    }
}

std::vector<std::string> Texts(const std::vector<ReceivedLine>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const ReceivedLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

// "AT+C" waits for its end, the second write completes it and "ATZ", and "ATI" stays behind. The
// line feed fed next doesn't become part of "ATI".
TEST(CommandReader, TakesALineAtCarriageReturnHoweverTheWritesCutIt) {
    CommandReader reader;
    EXPECT_TRUE(reader.Feed("AT+C").empty());
    EXPECT_EQ(Texts(reader.Feed("SQ\r\nATZ\r\nATI")), (std::vector<std::string>{"AT+CSQ", "ATZ"}));
    // A line feed ends nothing; empty lines are no commands.
    EXPECT_TRUE(reader.Feed("\n").empty());
    EXPECT_EQ(Texts(reader.Feed("\r")), std::vector<std::string>{"ATI"});
    EXPECT_TRUE(reader.Feed("\r\n\r\n").empty());
}

TEST(CommandReader, FlagsAnOverlongLineAndForgetsAClearedOne) {
    CommandReader reader;
    // This line is kMaxLine + 2 characters long. It is reported once, cut to kMaxLine, and its
    // surplus doesn't run into the "AT" that follows.
    const auto lines = reader.Feed("AT" + std::string(CommandReader::kMaxLine, 'A') + "\rAT\r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_EQ(lines[0].text.size(), CommandReader::kMaxLine);
    EXPECT_FALSE(lines[1].tooLong);
    // The unfinished "ATZ" is dropped by Clear; otherwise the next line would read "ATZAT".
    reader.Feed("ATZ");
    reader.Clear();
    EXPECT_EQ(Texts(reader.Feed("AT\r")), std::vector<std::string>{"AT"});
}

}  // namespace
}  // namespace modemsim
