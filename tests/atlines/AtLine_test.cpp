// The shared line tests and conversions, on their own.
#include "atlines/AtLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "atlines/AtTokens.h"

namespace {

using testing::ElementsAre;

// Token numbers start at 1 and the first null ends the list, so a line without tokens gives an
// empty vector.
std::vector<std::string> TokensOf(const std::string& line) {
    const AtTokens tokens(line);
    std::vector<std::string> out;
    for (int n = 1; tokens.Token(n) != nullptr; ++n) {
        out.push_back(tokens.Token(n));
    }
    return out;
}

// Blanks and tabs around the line don't count, and the two error prefixes match whatever text or
// number follows them.
TEST(FinalResult, IsOneOfTheResultLinesWithBlanksTrimmed) {
    for (const char* line : {"OK", "ERROR", " OK ", "\tERROR", "COMMAND NOT SUPPORT", "NO CARRIER",
                             "+CME ERROR: SIM busy", "+CME ERROR: 21", "+CMS ERROR: 302", "  +CMS ERROR: 500",
                             "NO DIALTONE", "BUSY", "NO ANSWER", "TOO MANY PARAMETERS"}) {
        EXPECT_TRUE(IsFinalResult(line)) << line;
    }
}

// The whole trimmed line has to match, in capitals: "OKTEL", "OK OK" and "BUSY LINE" all begin
// with a result, yet none may end the command early. An empty or blank line is no result either.
TEST(FinalResult, IsNotTextThatMerelyContainsOne) {
    for (const char* line : {"OKTEL", "+COPS: 0,0,\"OKTEL\",2", "BOOK", "OK OK", "ok", "ERRORS", "CONNECT",
                             "+CME: ERROR", "Manufacturer: OKI", "", " ", "BUSY LINE", "NO ANSWERS"}) {
        EXPECT_FALSE(IsFinalResult(line)) << line;
    }
}

// A wrong PIN comes back as any of the failures, so only OK may count as success.
TEST(FinalResult, OnlyOkIsSuccess) {
    for (const char* line : {"OK", " OK\t"}) {
        EXPECT_TRUE(IsOkResult(line)) << line;
    }
    // All but the last two of these end a command too, so a caller that needs success has to ask
    // for OK itself and not merely for a final result.
    for (const char* line : {"ERROR", "+CME ERROR: 16", "+CME ERROR: incorrect password",
                             "COMMAND NOT SUPPORT", "NO CARRIER", "OKTEL", "ok"}) {
        EXPECT_FALSE(IsOkResult(line)) << line;
    }
}

TEST(CommandEcho, BeginsWithAtInAnyLetterCase) {
    for (const char* line : {"AT", "AT+CSQ", "ATI", "ati", "At^SYSCFG?", "aT+crm=1", "ATE0 +CMEE=1"}) {
        EXPECT_TRUE(IsCommandEcho(line)) << line;
    }
    // The test looks at the very start of the line: a leading blank or an "AT" further in, as in
    // CORPORATION or "AT&T", makes no echo.
    for (const char* line :
         {"Manufacturer: ZTE CORPORATION", "A", "", " AT", "+COPS: 0,0,\"AT&T\",2", "DATA"}) {
        EXPECT_FALSE(IsCommandEcho(line)) << line;
    }
}

// Conversion skips leading blanks and stops at the first character that is no digit of the base,
// so "99," gives 99 and "12G4" in base 16 gives 0x12. Text without digits gives 0, the same as a
// real zero. Values out of range stay at the nearest limit: 80000000 in hex is 2147483648 and
// comes back as 2147483647, not as a negative number.
TEST(ParseNumber, ReadsLikeTheStandardConversionHeldToThirtyTwoBits) {
    struct Row {
        const char* text;
        int base;
        LONG value;
    } rows[] = {
        {"17", 10, 17},
        {" 25", 10, 25},
        {"99,", 10, 99},
        {"x", 10, 0},
        {"", 10, 0},
        {"-5", 10, -5},
        {"99999999999", 10, 2147483647},
        {"-99999999999", 10, -2147483647 - 1},
        {"0000240E", 16, 9230},
        {"0000000000002E5C", 16, 11868},
        {" 0003e800", 16, 256000},
        {"7FFFFFFF", 16, 2147483647},
        {"80000000", 16, 2147483647},
        {"FFFFFFFFFFFFFFFFFFFF", 16, 2147483647},
        {"12G4", 16, 0x12},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseNumber(row.text, row.base), row.value) << row.text;
    }
}

// The total is read in base 16 beyond 32 bits: 140000000 gives 5368709120. From 8000000000000000
// upward the result stays at INT64_MAX instead of turning negative.
TEST(ParseHexTotal, ReadsSixteenDigitsWholeHeldToSixtyFourBits) {
    const struct {
        const char* text;
        LONGLONG value;
    } rows[] = {
        {"000000000000A8C8", 43208},
        {" 0000000140000000,", 5368709120},
        {"7FFFFFFFFFFFFFFF", INT64_MAX},
        {"8000000000000000", INT64_MAX},
        {"-5", -5},
        {"x", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseHexTotal(row.text), row.value) << row.text;
    }
}

// Empty fields vanish and the later tokens move up: in "^SYSINFO:2,3,0,5,1,,4" the 4 is token 7,
// not 8. Code that picks a field by its number has to allow for that.
TEST(Tokens, CutAtColonsAndCommasKeepingBlanks) {
    EXPECT_THAT(TokensOf("+COPS: 0,0,\"3 IRL\",2"), ElementsAre("+COPS", " 0", "0", "\"3 IRL\"", "2"));
    EXPECT_THAT(TokensOf("^SYSINFO:2,3,0,5,1,,4"), ElementsAre("^SYSINFO", "2", "3", "0", "5", "1", "4"));
    EXPECT_THAT(TokensOf("::,a,,:b:"), ElementsAre("a", "b"));
    EXPECT_THAT(TokensOf(":,:"), ElementsAre());
    EXPECT_THAT(TokensOf(""), ElementsAre());
}

TEST(Tokens, ReadAtMostTheLongestLineAndNothingBeyond) {
    // The line is five characters too long. "IMEI:" uses up five of the characters read, so token
    // 2 keeps kMaxLineLength - 5 sevens and the rest is cut off.
    const std::string line = "IMEI:" + std::string(kMaxLineLength, '7');
    const AtTokens tokens(line);
    EXPECT_EQ(std::string(tokens.Token(2)), std::string(kMaxLineLength - 5, '7'));
    EXPECT_EQ(tokens.Token(3), nullptr);
    EXPECT_EQ(tokens.Token(0), nullptr);
    EXPECT_EQ(tokens.Token(-1), nullptr);
}

}  // namespace
