// Line framing of the chunks the link reads: lines reach the parser whole, however the reads cut them.
#include "atlines/LineFraming.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The lines of the chunks read one after the other, as the modem base passes them on.
class LineRecorder {
public:
    void Read(std::string_view chunk) {
        for (std::string& line : TakeLines(m_pending, chunk)) {
            lines.push_back(std::move(line));
        }
    }

    Lines lines;

private:
    // The unfinished end of the last chunk, handed back to TakeLines with the next one. It has to
    // live as long as the recorder: "+CSQ: 1" waits here until "7,99\r\n" completes it.
    std::string m_pending;
};

struct FramingCase {
    // Becomes part of the test's name, so gtest wants it unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> chunks;
    Lines lines;
};

// std::string literals keep the NUL bytes inside a chunk.
using namespace std::string_literals;

class LineFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(LineFraming, CutsChunksIntoLines) {
    LineRecorder modem;
    for (const std::string& chunk : GetParam().chunks) {
        modem.Read(chunk);
    }
    // A tail still without its line end is not among the lines, so it shows up here as missing,
    // not as a partial line.
    EXPECT_EQ(modem.lines, GetParam().lines);
}

// CR and LF each end a line and empty lines are dropped, which is why a CR LF pair split over two
// reads adds nothing. NUL bytes vanish without ending a line, so "7\0,99" joins up as "7,99". The
// last two rows mark the limit on an unfinished tail: 1024 characters wait for their line end, but
// 1025 are passed on at once, and the "C" that follows becomes a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Chunks, LineFraming,
    ::testing::Values(
        FramingCase{"FinalResultBetweenLineEnds", {"\r\nOK\r\n"}, {"OK"}},
        FramingCase{"OnlyLineEnds", {"\r\n\r\n\n\r\r"}, {}},
        FramingCase{"ReportEmptyLineAndResult", {"+CSQ: 17,99\r\n\r\nOK\r\n"}, {"+CSQ: 17,99", "OK"}},
        FramingCase{"EchoAnswerAndResultInOneRead",
                    {"AT+CGMI\r\r\nhuawei\r\n\r\nOK\r\n"},
                    {"AT+CGMI", "huawei", "OK"}},
        FramingCase{"BareLineFeeds", {"^RSSI:25\n^MODE:5,4\n"}, {"^RSSI:25", "^MODE:5,4"}},
        FramingCase{"ReportSplitInsideItsNumber", {"\r\n+CSQ: 1", "7,99\r\n"}, {"+CSQ: 17,99"}},
        FramingCase{"FinalResultSplitBetweenItsLetters", {"\r\nO", "K\r\n"}, {"OK"}},
        FramingCase{"LineEndSplitBetweenCrAndLf", {"OK\r", "\nERROR\r\n"}, {"OK", "ERROR"}},
        FramingCase{
            "LineCarriedOverSeveralReads", {"^SYS", "INFO:2,3,0,5", ",1\r\n"}, {"^SYSINFO:2,3,0,5,1"}},
        FramingCase{"EndOfOneLineAndStartOfTheNext",
                    {"^BOOT:1,0", ",0,0\r\n^RSSI:", "19\r\n"},
                    {"^BOOT:1,0,0,0", "^RSSI:19"}},
        FramingCase{"UnterminatedTailWaitsForItsLineEnd", {"OK\r\n+CRE"}, {"OK"}},
        FramingCase{"NulInsideALineIsDropped", {"OK\r\nAT\0^RSSI:17\r\n"s}, {"OK", "AT^RSSI:17"}},
        FramingCase{"NulBetweenAnAnswerAndItsFinalResultLosesNeither",
                    {"\r\n+CSQ: 17,99\0\r\n\r\nOK\r\n"s},
                    {"+CSQ: 17,99", "OK"}},
        FramingCase{
            "NulInALineCarriedOverReads", {"+CSQ: 1", "7\0,99\r\n"s, "\0OK\r\n"s}, {"+CSQ: 17,99", "OK"}},
        FramingCase{"OnlyNulsAndLineEnds", {"\0\0\r\n\0"s}, {}},
        FramingCase{"TailOfTheLongestLineKept", {std::string(1024, 'A'), "\r\n"}, {std::string(1024, 'A')}},
        FramingCase{"TailPastTheLongestLinePassedOn",
                    {std::string(1025, 'B'), "C\r\n"},
                    {std::string(1025, 'B'), "C"}}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

TEST(LineFramingLength, OnlyTheGivenLengthIsRead) {
    LineRecorder modem;
    // A view of 4 characters covers "OK\r\n" alone; ERROR lies in the same buffer and must stay
    // unread.
    const char chunk[] = "OK\r\nERROR\r\n";
    modem.Read(std::string_view(chunk, 4));
    EXPECT_EQ(modem.lines, Lines{"OK"});
}

TEST(LineFramingLength, AChunkLongerThanOneReadLosesNothing) {
    LineRecorder modem;
    std::string chunk;
    Lines expected;
    // The 300 lines add up to 2900 characters in one chunk. That is well over 1024, yet the limit
    // concerns an unfinished tail and not a chunk full of finished lines.
    for (int i = 0; i < 300; ++i) {
        expected.push_back("^RSSI:" + std::to_string(i % 32));
        chunk += expected.back() + "\r\n";
    }
    modem.Read(chunk);
    EXPECT_EQ(modem.lines, expected);
}

}  // namespace
