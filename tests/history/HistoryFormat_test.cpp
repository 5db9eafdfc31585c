/*
 * Checks the history text format in both directions: ParseHistoryText turns a whole text into
 * records, and FormatHistoryLine turns one record into a line. The reading tests compare tables of
 * texts with the records expected from them, the writing test compares exact lines, and the last
 * test joins the two by reading back what was written. Two sample records and their lines recur in
 * the tables, so a token wrongly skipped or split shows up as a missing or extra record beside
 * known ones.
 */
#include "history/HistoryFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "support/HistoryTestSupport.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

const HistoryRecord kFirst = Record(31020748, 3842542592, 31020762, 715500448, 15728640, 1048576);
// The fifth value is what 3000000000 becomes when cut to a signed 32-bit number (3000000000 -
// 4294967296). It must be read and written as this negative number, not turned back into the large
// one.
const HistoryRecord kSecond = Record(31020828, 2245158912, 31020910, 1177840640, -1294967296, 73400320);
const std::string kFirstLine = "31020748;3842542592;31020762;715500448;15728640;1048576";
const std::string kSecondLine = "31020828;2245158912;31020910;1177840640;-1294967296;73400320";

struct TextCase {
    const char* name;
    // A std::string and not a char pointer, because some rows hold NUL characters and would end
    // early at the first one.
    std::string text;
    std::vector<HistoryRecord> records;
};

// The rows fix how text is cut: white space and NUL end a token, tokens of one character or of
// more than 255 are skipped, and every other token gives a record, even "ab", which gives all
// zeros. Fields are read from the left until one doesn't fit, and the rest stay 0: "1;2;x;4;5;6"
// gives 1, 2 and four zeros. Text after the sixth field is ignored.
const TextCase kTextCases[] = {
    {"empty file", "", {}},
    {"line feeds", kFirstLine + "\n" + kSecondLine + "\n", {kFirst, kSecond}},
    {"CR LF line ends", kFirstLine + "\r\n" + kSecondLine + "\r\n", {kFirst, kSecond}},
    {"blank lines", "\n\n" + kFirstLine + "\n\r\n\n" + kSecondLine + "\n\n", {kFirst, kSecond}},
    {"one-character lines", "x\n" + kFirstLine + "\n;\n7\r\n" + kSecondLine + "\n-", {kFirst, kSecond}},
    {"no final line end", kFirstLine + "\n" + kSecondLine, {kFirst, kSecond}},
    {"tab, space, vertical tab and form feed", kFirstLine + " \t\v\f" + kSecondLine, {kFirst, kSecond}},
    {"NUL between lines", kFirstLine + "\n" + std::string(1, '\0') + kSecondLine + "\n", {kFirst, kSecond}},
    {"NUL inside a line",
     "1;2;3;4" + std::string(1, '\0') + ";5;6\n" + kSecondLine + "\n",
     {Record(1, 2, 3, 4, 0, 0), Record(0, 0, 0, 0, 0, 0), kSecond}},
    {"NUL as the last character", kFirstLine + std::string(1, '\0'), {kFirst}},
    {"four fields",
     "31020955;2784312320;31020955;4284312320\n",
     {Record(31020955, 2784312320, 31020955, 4284312320, 0, 0)}},
    {"fewer than four fields keep nothing of the token before",
     kFirstLine + "\n9;8\n7;6;5\n",
     {kFirst, Record(9, 8, 0, 0, 0, 0), Record(7, 6, 5, 0, 0, 0)}},
    {"first token with two fields", "9;8\n", {Record(9, 8, 0, 0, 0, 0)}},
    {"no field at all", "ab\n;;\n", {Record(0, 0, 0, 0, 0, 0), Record(0, 0, 0, 0, 0, 0)}},
    {"scan stops at the first field that does not fit",
     "1;2;x;4;5;6\n1;2;3;4;-;6\n1;2;3;4;5;6;7;8\n1;2;3;4;5;6xyz\n1;2;0x3;4;5;6\n",
     {Record(1, 2, 0, 0, 0, 0), Record(1, 2, 3, 4, 0, 0), Record(1, 2, 3, 4, 5, 6), Record(1, 2, 3, 4, 5, 6),
      Record(1, 2, 0, 0, 0, 0)}},
    {"signs", "+1;-0;+3;4;-5;+6\n", {Record(1, 0, 3, 4, -5, 6)}},
    {"time fields taken modulo 2^32, counts modulo 2^64",
     "4294967296;4294967297;-1;-4294967295;2147483648;-2147483649\n"
     "18446744073709551621;0;0;0;99999999999999999999;-9223372036854775809\n",
     {Record(0, 1, 4294967295, 1, 2147483648, -2147483649),
      Record(5, 0, 0, 0, 7766279631452241919, INT64_MAX)}},
    {"token of 255 characters", kFirstLine + std::string(255 - kFirstLine.size(), 'x') + "\n", {kFirst}},
    {"token of 256 characters skipped",
     kFirstLine + std::string(256 - kFirstLine.size(), 'x') + "\n" + kSecondLine + "\n",
     {kSecond}},
    {"very long token skipped", std::string(100000, '7') + "\n" + kSecondLine, {kSecond}},
};

// In the modulo rows a time field of -4294967295 wraps to 1, and 18446744073709551621, which is
// 2^64 + 5, to 5. The count 99999999999999999999 less five times 2^64 leaves 7766279631452241919.
TEST(HistoryFormat, LoadsTheRecordsOfEachText) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(ParseHistoryText(c.text), ElementsAreArray(c.records));
    }
}

// Files written while the counts were 32 bits wide: their lines read exactly as they always did.
TEST(HistoryFormat, LinesOfOlderFilesReadAsBefore) {
    const struct {
        const char* line;
        HistoryRecord record;
    } rows[] = {
        {"31020748;3842542592;31020762;715500448;15728640;1048576",
         Record(31020748, 3842542592, 31020762, 715500448, 15728640, 1048576)},
        {"31020828;2245158912;31020910;1177840640;-1294967296;73400320",
         Record(31020828, 2245158912, 31020910, 1177840640, -1294967296, 73400320)},
        {"31091467;3018226768;31091471;870467584;-5;7",
         Record(31091467, 3018226768, 31091471, 870467584, -5, 7)},
        {"1;2;3;4;2147483647;-2147483648", Record(1, 2, 3, 4, INT_MAX, INT_MIN)},
        {"1;2;3;4;-2147483648;2147483647", Record(1, 2, 3, 4, INT_MIN, INT_MAX)},
        {"31020955;2784312320;31020955;4284312320", Record(31020955, 2784312320, 31020955, 4284312320, 0, 0)},
    };
    for (const auto& row : rows) {
        // Each line is passed without a line end and must give exactly one record.
        EXPECT_THAT(ParseHistoryText(row.line), ElementsAre(row.record)) << row.line;
    }
}

TEST(HistoryFormat, WritesSixFieldsWithUnsignedHalvesAndExactSignedCounts) {
    EXPECT_EQ(FormatHistoryLine(kSecond), kSecondLine + "\n");
    EXPECT_EQ(FormatHistoryLine(Record(0, 0, 0, 0, 0, 0)), "0;0;0;0;0;0\n");
    // 5368709120 is 5 * 2^30, more than 32 bits can hold, so a count cut to 32 bits on the way out
    // would show here.
    EXPECT_EQ(FormatHistoryLine(Record(31020748, 3842542592, 31020762, 715500448, 5368709120, 1048576)),
              "31020748;3842542592;31020762;715500448;5368709120;1048576\n");
    const std::string longest =
        "4294967295;4294967295;4294967295;4294967295;-9223372036854775808;-9223372036854775808";
    // Four times 10 digits, twice 20 characters with the sign and 5 semicolons make 85. The
    // constant leaves out the line end, and 85 is well under the 255 characters a token may have,
    // so no written line is skipped on reading.
    ASSERT_EQ(longest.size(), kLongestHistoryLine);
    EXPECT_EQ(FormatHistoryLine(Record(4294967295, 4294967295, 4294967295, 4294967295, INT64_MIN, INT64_MIN)),
              longest + "\n");
}

// The values sit at the edges of the signed and unsigned 32-bit ranges and of the signed 64-bit
// range, where a wrong width or sign would change them.
TEST(HistoryFormat, EveryWrittenLineReadsBackAsTheSameRecord) {
    const HistoryRecord records[] = {
        kFirst,
        kSecond,
        Record(31091467, 2147483648, 31091467, 2147483647, -1, 1),
        Record(4294967295, 4294967295, 0, 0, INT_MIN, INT_MAX),
        Record(0, 0, 4294967295, 2147483648, INT_MAX, INT_MIN),
        Record(31020748, 3842542592, 31020762, 715500448, 5368709120, 4294967296),
        Record(1, 2, 3, 4, INT64_MAX, INT64_MIN),
    };
    std::string text;
    for (const HistoryRecord& record : records) {
        text += FormatHistoryLine(record);
    }
    // All lines are parsed as one text, so this also shows that the written line end separates
    // records.
    EXPECT_THAT(ParseHistoryText(text), ElementsAreArray(records));
}

}  // namespace
