// How long a command may wait for its final result, and how its loss is logged.
#include "serial/UnansweredCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The = after AT+COPS decides, in either letter case: AT+COPS=? gets 120000, while the query
// AT+COPS? gets 30000 like an ordinary command, and so does an empty one.
TEST(AnswerWait, IsTheRegistrationWaitOnlyForARegistrationRequest) {
    const AnswerWaits waits{120000, 30000};
    struct Row {
        const char* command;
        DWORD wait;
    } rows[] = {
        {"AT+COPS=0,0\r\n", 120000}, {"AT+COPS=1,2,\"27201\"\r\n", 120000},
        {"at+cops=0\r\n", 120000},   {"AT+COPS?\r\n", 30000},
        {"AT+COPS=?\r\n", 120000},   {"ATZ\r\n", 30000},
        {"AT^SYSCFG?\r\n", 30000},   {"", 30000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AnswerWaitFor(row.command, waits), row.wait) << row.command;
    }
    // Waits left at their defaults are two minutes and thirty seconds, the same figures in
    // milliseconds as above.
    EXPECT_EQ(AnswerWaitFor("AT+COPS=0\r\n", AnswerWaits{}), 120000u);
    EXPECT_EQ(AnswerWaitFor("AT+CSQ\r\n", AnswerWaits{}), 30000u);
}

// The mask is four asterisks whatever it hides, so neither the length of a PIN nor a second code
// after a comma shows: 4321 and "12345678","0000" both come out as ****. AT+CPIN? carries no code
// and stays readable.
TEST(NoAnswerWarning, NamesTheCommandWithoutItsLineEndAndMasksASimPin) {
    struct Row {
        const char* command;
        // Wide text, so the command's two bytes C3 A9 must come out as the single character
        // U+00E9.
        const wchar_t* line;
    } rows[] = {
        {"AT+CSQ\r\n", L"Warning : No answer from the modem to AT+CSQ\n"},
        {"AT^SYSCFG=2,2,3FFFFFFF,1,2\r\n",
         L"Warning : No answer from the modem to AT^SYSCFG=2,2,3FFFFFFF,1,2\n"},
        {"ATI", L"Warning : No answer from the modem to ATI\n"},
        {"AT+CPIN=1234\r\n", L"Warning : No answer from the modem to AT+CPIN=****\n"},
        {"AT+CPIN=\"12345678\",\"0000\"\r\n", L"Warning : No answer from the modem to AT+CPIN=****\n"},
        {"at+cpin=4321\r", L"Warning : No answer from the modem to at+cpin=****\n"},
        {"AT+CPIN?\r\n", L"Warning : No answer from the modem to AT+CPIN?\n"},
        {"AT+CGDCONT=1,\"IP\",\"web.\xC3\xA9\"\r\n",
         L"Warning : No answer from the modem to AT+CGDCONT=1,\"IP\",\"web.\u00E9\"\n"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NoAnswerWarning(row.command), row.line) << row.command;
    }
}

}  // namespace
