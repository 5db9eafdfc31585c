// USSD answers: the +CUSD report, its text by data coding scheme and character set, and requests.
#include <gtest/gtest.h>

#include <string>

#include "messages/DataCoding.h"
#include "messages/UssdAnswer.h"
#include "messages/UssdText.h"

namespace {

// Checks the parts beneath a USSD session, each as a plain function on literal input. A +CUSD line
// goes through ParseUssdAnswer, which splits it into state, optional text and data coding scheme,
// and then DecodeUssdText, which turns the text into characters using the scheme, the form of the
// request and the stick's character set. In the other direction IsUssdCode decides what may be
// sent and UssdRequestCommand writes it. Most tests run over a table and name the row or line in
// the failure message.
struct CodingRow {
    const char* clause;
    std::uint8_t dcs;
    Alphabet alphabet;
    bool languagePrefix;
};

// The upper four bits choose the group, and within the general coding groups bits 3 and 2 choose
// the alphabet: 72 is 0x48, binary 0100 1000, where 10 means UCS2, while 0x44 has 01 there and
// means 8-bit. Group 1111 looks at bit 2 alone.
TEST(UssdDataCoding, ByTheCellBroadcastGroups) {
    const CodingRow rows[] = {
        {"23.038 5 group 0000, language unspecified (15)", 15, Alphabet::Gsm7, false},
        {"23.038 5 group 0000, German", 0x00, Alphabet::Gsm7, false},
        {"23.038 5 group 0001, 7-bit with a language prefix", 0x10, Alphabet::Gsm7, true},
        {"23.038 5 group 0001, UCS2 with a language prefix", 0x11, Alphabet::Ucs2, true},
        {"23.038 5 group 01xx, general coding, UCS2 (72)", 72, Alphabet::Ucs2, false},
        {"23.038 5 group 01xx, general coding, 8-bit", 0x44, Alphabet::EightBit, false},
        {"23.038 5 group 1001, message with header, UCS2", 0x98, Alphabet::Ucs2, false},
        {"23.038 5 group 1111, 8-bit", 0xF4, Alphabet::EightBit, false},
        {"23.038 5 reserved group reads as the default alphabet", 0xA0, Alphabet::Gsm7, false},
    };
    for (const CodingRow& row : rows) {
        const std::optional<DataCoding> coding = UssdDataCoding(row.dcs);
        ASSERT_TRUE(coding.has_value()) << row.clause;
        EXPECT_EQ(coding->alphabet, row.alphabet) << row.clause;
        EXPECT_EQ(coding->languagePrefix, row.languagePrefix) << row.clause;
    }
    // Bit 5 marks compression in group 01xx, and compressed text is refused rather than misread.
    // The bit has that meaning only there: 0xA0 has it too, but its group is reserved and reads as
    // the default alphabet.
    EXPECT_FALSE(UssdDataCoding(0x60).has_value()) << "23.038 5 group 01xx, compressed";
}

// SMS groups its schemes differently, so it has its own function. In group 00xx bits 3 and 2 give
// the alphabet whatever the class: 0x18 is 0001 1000 and means UCS2, and the reserved value 11 in
// 0x0C falls back to 7-bit. For message waiting the group itself decides: 1101 is 7-bit and 1110
// is UCS2.
TEST(SmsDataCoding, ByTheSmsGroups) {
    const CodingRow rows[] = {
        {"23.038 4 group 00xx, 7-bit", 0x00, Alphabet::Gsm7, false},
        {"23.038 4 group 00xx, 8-bit", 0x04, Alphabet::EightBit, false},
        {"23.038 4 group 00xx, UCS2", 0x08, Alphabet::Ucs2, false},
        {"23.038 4 group 00xx, class 0 UCS2", 0x18, Alphabet::Ucs2, false},
        {"23.038 4 group 00xx, reserved alphabet reads as 7-bit", 0x0C, Alphabet::Gsm7, false},
        {"23.038 4 group 01xx, automatic deletion, UCS2", 0x48, Alphabet::Ucs2, false},
        {"23.038 4 group 1101, message waiting, store", 0xD0, Alphabet::Gsm7, false},
        {"23.038 4 group 1110, message waiting, store, UCS2", 0xE0, Alphabet::Ucs2, false},
        {"23.038 4 group 1111, 8-bit class 1", 0xF5, Alphabet::EightBit, false},
        {"23.038 4 reserved group 1000 reads as 7-bit", 0x80, Alphabet::Gsm7, false},
    };
    for (const CodingRow& row : rows) {
        const std::optional<DataCoding> coding = SmsDataCoding(row.dcs);
        ASSERT_TRUE(coding.has_value()) << row.clause;
        // The language prefix is not compared here; the rows fill it only because they share the
        // struct with the USSD test.
        EXPECT_EQ(coding->alphabet, row.alphabet) << row.clause;
    }
    EXPECT_FALSE(SmsDataCoding(0x20).has_value()) << "23.038 4 compressed";
}

struct AnswerRow {
    const char* what;
    const char* line;
    // The form the request was sent in, not that of the answer: a stick may answer a packed
    // request in plain text, and text that is not hexadecimal is then read as it stands.
    UssdForm form;
    // The set in force on the stick. It matters for plain 7-bit text: byte 0x02 is $ in "GSM", and
    // 004F004B is "OK" in "UCS2". Scheme 72 gives UCS2 octets whatever the set.
    const char* charset;
    int state;
    std::wstring text;
};

// Language prefixes are cut off: one 16-bit unit in UCS2, so D9770041 leaves 0041, an A; in 7-bit
// text two letters and a CR. Quotes and commas inside the text stay, since the text runs to the
// last quote and not to the next one.
TEST(UssdAnswer, DecodedByCodingAndCharacterSet) {
    const AnswerRow rows[] = {
        {"Huawei packed 7-bit, 27.007 7.15 with 23.038 6.1.2.3", "+CUSD: 0,\"C2303BEC1E977520D9A60C\",15",
         UssdForm::Packed, "GSM", 0, L"Balance: 2€"},
        {"Huawei packed, seven characters ending in CR padding", "+CUSD: 1,\"AA180CA68A8D1A\",15",
         UssdForm::Packed, "IRA", 1, L"*100*1#"},
        {"plain text in IRA", "+CUSD: 1,\"1. Balance 2. Bundles\",15", UssdForm::Plain, "IRA", 1,
         L"1. Balance 2. Bundles"},
        {"plain text in the GSM character set", "+CUSD: 0,\"Cost \x02 5\",15", UssdForm::Plain, "GSM", 0,
         L"Cost $ 5"},
        {"7-bit text as UCS2 hexadecimal after AT+CSCS=\"UCS2\"", "+CUSD: 0,\"004F004B\",15", UssdForm::Plain,
         "UCS2", 0, L"OK"},
        {"UCS2 scheme 72, whatever the character set", "+CUSD: 0,\"041104300441\",72", UssdForm::Packed,
         "GSM", 0, L"Бас"},
        {"23.038 5 UCS2 with a language prefix", "+CUSD: 0,\"D9770041\",17", UssdForm::Plain, "IRA", 0, L"A"},
        {"23.038 5 7-bit with a language prefix", "+CUSD: 0,\"en\rHello\",16", UssdForm::Plain, "IRA", 0,
         L"Hello"},
        {"a packed request answered in plain text", "+CUSD: 0,\"Your balance is 5.00\",15", UssdForm::Packed,
         "IRA", 0, L"Your balance is 5.00"},
        {"text holding OK, ERROR, quotes and commas",
         "+CUSD: 0,\"Bundle \"XL\" BOOKED, OK. ERROR in balance\",15", UssdForm::Plain, "IRA", 0,
         L"Bundle \"XL\" BOOKED, OK. ERROR in balance"},
        {"blank before the scheme", "+CUSD: 2,\"Bye\", 15", UssdForm::Plain, "IRA", 2, L"Bye"},
    };
    for (const AnswerRow& row : rows) {
        const std::optional<UssdAnswer> answer = ParseUssdAnswer(row.line);
        ASSERT_TRUE(answer.has_value()) << row.what;
        EXPECT_EQ(answer->state, row.state) << row.what;
        // Needed before the dereference in the next line, as a report may carry a state and no
        // text.
        ASSERT_TRUE(answer->text.has_value()) << row.what;
        EXPECT_EQ(DecodeUssdText(*answer->text, answer->dcs, row.form, row.charset), row.text) << row.what;
    }
}

TEST(UssdAnswer, StateAloneAndLinesThatAreNoAnswer) {
    // The ZTE MF190's AT&V dump holds "+CUSD: 0".
    for (const char* line : {"+CUSD: 0", "+CUSD:4", "+CUSD: 2,"}) {
        const std::optional<UssdAnswer> answer = ParseUssdAnswer(line);
        ASSERT_TRUE(answer.has_value()) << line;
        // No text is an empty optional, also when a comma follows the state with nothing after it.
        EXPECT_FALSE(answer->text.has_value()) << line;
    }
    // Without a number for the state there is no answer, even after the right prefix; other
    // reports and an empty line are turned away too.
    for (const char* line : {"+CUSD:", "+CUSD: x", "+CMTI: \"ME\",0", "", "OK"}) {
        EXPECT_FALSE(ParseUssdAnswer(line).has_value()) << line;
    }
    // 27.007 defines the states 0 to 5; 6 stands for a value outside them, which must still get
    // some wording.
    for (int state = 0; state <= 6; ++state) {
        EXPECT_FALSE(UssdStateText(state).empty());
    }
    EXPECT_NE(UssdStateText(1), UssdStateText(5));
}

// An answer's text may hold line breaks, so a reader has to know whether more lines belong to it.
// A quote closes the text only when it ends the line or is followed by the scheme: in A "B" C the
// last quote has text after it and the answer stays open.
TEST(UssdAnswer, OpenUntilTheClosingQuote) {
    for (const char* line :
         {"+CUSD: 0,\"Your balance", "+CUSD: 0,\"Top up 5", "+CUSD: 1,\"", "+CUSD: 0,\"A \"B\" C"}) {
        EXPECT_TRUE(IsUssdAnswerOpen(line)) << line;
    }
    // Blanks around the scheme do not keep an answer open, and an unclosed quote in another
    // report, such as +CSQ, does not count.
    for (const char* line : {"+CUSD: 0,\"Done\",15", "+CUSD: 0,\"Done\"", "+CUSD: 2", "+CUSD: 0,\"5\", 72 ",
                             "+CSQ: 1,\"", "OK"}) {
        EXPECT_FALSE(IsUssdAnswerOpen(line)) << line;
    }
}

TEST(UssdRequest, PackedAndPlainCommands) {
    EXPECT_EQ(UssdRequestCommand(L"*100#", UssdForm::Packed), "AT+CUSD=1,\"AA180C3602\",15\r\n");
    // Seven characters leave seven spare bits, so the last octet, 1A, carries the CR padding.
    EXPECT_EQ(UssdRequestCommand(L"*100*1#", UssdForm::Packed), "AT+CUSD=1,\"AA180CA68A8D1A\",15\r\n");
    EXPECT_EQ(UssdRequestCommand(L"*100#", UssdForm::Plain), "AT+CUSD=1,\"*100#\",15\r\n");
    // 27.007 7.15: a plain string is in the +CSCS set; the packed form is hexadecimal in any.
    EXPECT_EQ(UssdRequestCommand(L"*100#", UssdForm::Plain, "GSM"), "AT+CUSD=1,\"*100#\",15\r\n");
    // The name of the set is matched without regard to case.
    EXPECT_EQ(UssdRequestCommand(L"*#1#", UssdForm::Plain, "ucs2"), "AT+CUSD=1,\"002A002300310023\",15\r\n");
    EXPECT_EQ(UssdRequestCommand(L"*100#", UssdForm::Packed, "UCS2"), "AT+CUSD=1,\"AA180C3602\",15\r\n");
}

// The sticks' own answers: the set in force after AT+CSCS?, never the list of AT+CSCS=?.
TEST(CharacterSet, TheSetInForceFromTheSticksAnswer) {
    // A name is taken only when it is quoted, closed, not empty and of modest length: "8859-1"
    // passes, 26 letters do not. A quote or backslash inside it is refused, and so is a quoted
    // value under another prefix, such as +CSCA.
    const std::pair<const char*, std::optional<std::string>> rows[] = {
        {"+CSCS: \"IRA\"", "IRA"},   // a ZTE stick
        {"+CSCS: \"GSM\"", "GSM"},   // Huawei E173
        {"+CSCS:\"UCS2\"", "UCS2"},  // no blank after the colon
        {"+CSCS: \"8859-1\"", "8859-1"},
        {"+CSCS: (\"IRA\",\"GSM\",\"UCS2\")", std::nullopt},  // the test form's list
        {"+CSCS: \"\"", std::nullopt},
        {"+CSCS: \"IRA", std::nullopt},
        {"+CSCS: \"I\\\"RA\"", std::nullopt},
        {"+CSCS: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"", std::nullopt},
        {"+CSCS:", std::nullopt},
        {"+CSCA: \"+919422099997\",145", std::nullopt},
        {"OK", std::nullopt},
    };
    for (const auto& [line, charset] : rows) {
        EXPECT_EQ(ParseCharacterSet(line), charset) << line;
    }
}

// A code reaches the command line inside quotes: nothing that could close them or end the line.
TEST(UssdRequest, OnlyCodeCharactersAreAccepted) {
    // The element type is spelled out because the list mixes literals with a built string. A lone
    // digit or + is accepted, and 160 characters is the longest code that passes; the list below
    // refuses 161.
    for (const std::wstring& code :
         std::initializer_list<std::wstring>{L"*100#", L"1", L"+", L"*#06#", std::wstring(160, L'1')}) {
        EXPECT_TRUE(IsUssdCode(code));
    }
    // One wrong character refuses the whole code, even a CR at its very end. The second entry
    // would otherwise close the quotes and put a dial command on a line of its own; 0x1A is the
    // control character Ctrl-Z.
    for (const std::wstring& code : std::initializer_list<std::wstring>{
             L"", L"*100#\"\r\nATD123;", L"*100#\x1A", L"1 2", L"abc", L"*100#\r", std::wstring(161, L'1')}) {
        EXPECT_FALSE(IsUssdCode(code));
    }
}

}  // namespace
