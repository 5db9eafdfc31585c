// The message lines told apart before the final-result test, from lines as sticks write them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MessageLinesRecorder.h"

namespace {

using testing::ElementsAreArray;

struct ReaderRow {
    const char* what;
    std::vector<std::string> lines;
    // False hands the line on to the final-result test, so a wrong true would leave a command
    // waiting for its OK.
    std::vector<bool> taken;          // per line: whether it was the feature's
    std::vector<std::string> events;  // what the sink heard
};

TEST(MessageLines, ReportsWholeAndTakesTheirLinesAwayFromTheFinalResultTest) {
    const std::string pdu = "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";
    // The reader remembers what it is in the middle of. After a +CMGL or +CMGR header it takes the
    // next line as the PDU, unless that is OK, which drops the header without an event. After an
    // opening quote in +CUSD it joins lines with "\n" until the closing quote, so an OK inside the
    // text is taken while the one after it is not. A +CMGR header carries no index and is reported
    // as -1.
    const ReaderRow rows[] = {
        {"Huawei E176: a new message in the stick's store", {"+CMTI: \"ME\",0"}, {true}, {"new ME 0"}},
        {"27.005 3.4.1 new message in the SIM, blank after the comma",
         {"+CMTI: \"SM\", 12"},
         {true},
         {"new SM 12"}},
        {"27.005 3.4.2 listed messages in PDU mode",
         {"+CMGL: 1,0,,30", pdu, "+CMGL: 4,1,,30", pdu, "OK"},
         {true, true, true, true, false},
         {"listed 1 " + pdu, "listed 4 " + pdu}},
        {"27.005 3.4.3 a read message has no index",
         {"+CMGR: 0,,30", pdu},
         {true, true},
         {"listed -1 " + pdu}},
        {"a header with no PDU after it leaves the next line alone",
         {"+CMGL: 1,0,,30", "OK"},
         {true, false},
         {}},
        {"27.007 7.15 a USSD text that reads like final results",
         {"+CUSD: 0,\"Bundle BOOKED, OK\",15"},
         {true},
         {"ussd +CUSD: 0,\"Bundle BOOKED, OK\",15"}},
        {"27.007 7.15 a USSD text over lines, one of them OK, one ERROR",
         {"+CUSD: 1,\"Bundles:", "1. 1 GB", "OK", "ERROR in your choice? Reply 9\",15", "OK"},
         {true, true, true, true, false},
         {"ussd +CUSD: 1,\"Bundles:\n1. 1 GB\nOK\nERROR in your choice? Reply 9\",15"}},
        {"27.007 7.15 no text: the session ends", {"+CUSD: 2"}, {true}, {"ussd +CUSD: 2"}},
        {"Huawei E1752: the answers of the store commands",
         {"+CPMS: 0,50,0,50,0,50", "+CSCA: \"+919422099997\",145"},
         {true, true},
         {"answer +CPMS: 0,50,0,50,0,50", "answer +CSCA: \"+919422099997\",145"}},
        {"ZTE MF710M: blanks after every comma",
         {"+CPMS: \"ME\", 0, 50, \"ME\", 0, 50, \"ME\", 0, 50"},
         {true},
         {"answer +CPMS: \"ME\", 0, 50, \"ME\", 0, 50, \"ME\", 0, 50"}},
        {"27.005 3.5.1 a message sent", {"+CMGS: 7"}, {true}, {"answer +CMGS: 7"}},
        {"Huawei E173: the character set in force", {"+CSCS: \"GSM\""}, {true}, {"answer +CSCS: \"GSM\""}},
        {"lines of no concern here, and echoes of the commands",
         {"OK", "ERROR", "+CMS ERROR: 322", "^RSSI:17", "AT+CUSD=1,\"*100#\",15", "AT+CMGL=4", "+CSQ: 17,99"},
         {false, false, false, false, false, false, false},
         {}},
    };
    for (const ReaderRow& row : rows) {
        // A new reader for each row, since a header or text left open by one row would swallow the
        // first line of the next.
        CMessageLineReader reader;
        CMessageLinesRecorder sink;
        std::vector<bool> taken;
        for (const std::string& line : row.lines) {
            taken.push_back(reader.Take(line, &sink));
        }
        EXPECT_THAT(taken, ElementsAreArray(row.taken)) << row.what;
        EXPECT_THAT(sink.Events(), ElementsAreArray(row.events)) << row.what;
    }
}

// A text whose closing quote never comes is delivered once it is far too long, and the lines after
// it are read again.
TEST(MessageLines, AnOpenUssdTextIsBounded) {
    CMessageLineReader reader;
    CMessageLinesRecorder sink;
    EXPECT_TRUE(reader.Take("+CUSD: 0,\"never closed", &sink));
    const std::string noise(200, 'x');
    int lines = 0;
    // The count of 100 keeps the test from running for ever if the text is never delivered. With
    // 200 characters a line, delivery has to come before 20000 characters have gone in.
    while (sink.Of("ussd").empty() && lines < 100) {
        EXPECT_TRUE(reader.Take(noise, &sink));
        ++lines;
    }
    // Delivered once, and the OK below shows the reader has left the text: it is no longer taken.
    EXPECT_EQ(sink.Of("ussd").size(), 1U);
    EXPECT_LT(lines, 100);
    EXPECT_FALSE(reader.Take("OK", &sink));
}

// Without a listener the lines are still kept from ending a command.
TEST(MessageLines, WithoutAListenerTheLinesAreStillTaken) {
    // The open text has to be followed even with nobody to hear it. The first OK belongs to the
    // menu and is taken; the second comes after the closing quote and may end the command.
    CMessageLineReader reader;
    EXPECT_TRUE(reader.Take("+CUSD: 1,\"Menu", nullptr));
    EXPECT_TRUE(reader.Take("OK", nullptr));
    EXPECT_TRUE(reader.Take("1. Balance\",15", nullptr));
    EXPECT_FALSE(reader.Take("OK", nullptr));
}

// The index is the first value of +CMGL but the second of +CMTI, after the store's name, with or
// without a blank before it. Where it is missing the answer is -1 and not 0, because 0 is a real
// index, as in "+CMTI: \"ME\",0". In "+CMGL: ,0" the 0 after the comma must not be taken for it.
TEST(MessageLines, ReportIndex) {
    EXPECT_EQ(ReportIndex("+CMGL: 12,0,,30"), 12);
    EXPECT_EQ(ReportIndex("+CMTI: \"ME\",3"), 3);
    EXPECT_EQ(ReportIndex("+CMTI: \"SM\", 41"), 41);
    EXPECT_EQ(ReportIndex("+CMGL: ,0"), -1);
    EXPECT_EQ(ReportIndex("+CMTI"), -1);
}

}  // namespace
