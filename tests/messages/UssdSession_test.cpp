// A USSD session step by step: requests, the fallback to plain text, answers, replies, the states.
#include "messages/UssdSession.h"

#include <gtest/gtest.h>

#include "messages/UssdAnswer.h"

namespace {

// Drives CUssdSession by hand, with no modem and no timer: Send returns the command to write,
// OnFinalResult takes that command back with its success or failure and may return another one to
// write, and OnAnswer takes the +CUSD report. The order matters, since a session awaits an answer
// only once its own command has been accepted. State carries over from step to step, so the checks
// between the calls are part of the sequence.
TEST(UssdSession, ABalanceCheckInPackedForm) {
    CUssdSession session(UssdForm::Packed);
    const std::optional<std::string> command = session.Send(L"*100#");
    ASSERT_EQ(command, "AT+CUSD=1,\"AA180C3602\",15\r\n");
    EXPECT_FALSE(session.AwaitsAnswer());
    // The result of some other command is not taken for this request's; the session matches on the
    // command text.
    EXPECT_FALSE(session.OnFinalResult("AT+CSQ\r\n", true).has_value());
    // Empty because the request was accepted and there is nothing more to write.
    EXPECT_FALSE(session.OnFinalResult(*command, true).has_value());
    EXPECT_TRUE(session.AwaitsAnswer());
    EXPECT_EQ(session.ConfirmedForm(), UssdForm::Packed);
    // Eleven octets hold twelve septets here: ten for "Balance: 2" and two for the euro sign,
    // which needs an escape.
    session.OnAnswer("+CUSD: 0,\"C2303BEC1E977520D9A60C\",15");
    EXPECT_EQ(session.Answer(), L"Balance: 2€");
    EXPECT_EQ(session.StateText(), UssdStateText(0));
    EXPECT_FALSE(session.AwaitsAnswer());
    EXPECT_FALSE(session.Cancel().has_value()) << "nothing open to cancel";
}

// A refusal makes OnFinalResult return the same code in plain form, and the caller has to write
// that command. The form counts as confirmed only when a command in it is accepted, so a session
// refused twice has none.
TEST(UssdSession, FallsBackToPlainTextOnceWhenPackedIsRefused) {
    CUssdSession session(UssdForm::Packed);
    const std::string packed = *session.Send(L"*100#");
    EXPECT_EQ(session.OnFinalResult(packed, false), "AT+CUSD=1,\"*100#\",15\r\n");
    EXPECT_EQ(session.OnFinalResult("AT+CUSD=1,\"*100#\",15\r\n", true), std::nullopt);
    EXPECT_EQ(session.ConfirmedForm(), UssdForm::Plain);
    // Refused in plain text too: no third try.
    CUssdSession refused(UssdForm::Packed);
    const std::string first = *refused.Send(L"*100#");
    const std::string second = *refused.OnFinalResult(first, false);
    EXPECT_EQ(refused.OnFinalResult(second, false), std::nullopt);
    EXPECT_EQ(refused.StateText(), L"The stick refused the request.");
    EXPECT_FALSE(refused.ConfirmedForm().has_value());
}

TEST(UssdSession, KeepsListeningAfterAnInterimAnswerAndTakesAReply) {
    CUssdSession session(UssdForm::Plain);
    // Send runs first, as the argument, so the session already holds the command when its result
    // arrives.
    session.OnFinalResult(*session.Send(L"*101#"), true);
    // State 1 asks for a reply. The lines OK and ERROR inside the quotes are part of the text and
    // must not end it.
    session.OnAnswer("+CUSD: 1,\"Bundles:\n1. 1 GB\nOK\nERROR in your choice? Reply 9\",15");
    EXPECT_TRUE(session.AwaitsReply());
    EXPECT_EQ(session.Answer(), L"Bundles:\n1. 1 GB\nOK\nERROR in your choice? Reply 9");
    EXPECT_EQ(session.StateText(), UssdStateText(1));
    // A reply goes out through the same Send as a first request and needs its own final result
    // before the next answer.
    const std::optional<std::string> reply = session.Send(L"1");
    ASSERT_EQ(reply, "AT+CUSD=1,\"1\",15\r\n");
    session.OnFinalResult(*reply, true);
    session.OnAnswer("+CUSD: 0,\"1 GB BOOKED. OK\",15");
    EXPECT_FALSE(session.AwaitsReply());
    EXPECT_EQ(session.Answer(), L"1 GB BOOKED. OK");
}

// A stick that refused IRA and stays in UCS2: a plain request is written in it, and so is the
// answer; a packed one falls back to plain UCS2.
TEST(UssdSession, ThePlainFormFollowsTheCharacterSetInForce) {
    CUssdSession session(UssdForm::Plain);
    session.SetCharacterSet("UCS2");
    const std::string command = *session.Send(L"*100#");
    // Four hexadecimal digits a character: * is 002A, 1 is 0031, 0 is 0030 and # is 0023.
    EXPECT_EQ(command, "AT+CUSD=1,\"002A0031003000300023\",15\r\n");
    session.OnFinalResult(command, true);
    session.OnAnswer("+CUSD: 0,\"00420061006C0061006E00630065003A00200035\",15");
    EXPECT_EQ(session.Answer(), L"Balance: 5");
    // Sent before the stick's answer told its set: refused, then written again in the set in force.
    CUssdSession early(UssdForm::Plain);
    const std::string assumed = *early.Send(L"*1#");
    // The set changes while the request is still out, so the command already written no longer
    // suits it.
    early.SetCharacterSet("UCS2");
    // A plain request gets a second try here because the set in force now gives a different
    // command.
    const std::optional<std::string> again = early.OnFinalResult(assumed, false);
    EXPECT_EQ(again, "AT+CUSD=1,\"002A00310023\",15\r\n");
    EXPECT_EQ(early.OnFinalResult(*again, false), std::nullopt) << "no third try";
    EXPECT_EQ(early.StateText(), L"The stick refused the request.");
    CUssdSession packed(UssdForm::Packed);
    packed.SetCharacterSet("UCS2");
    // The packed command is hexadecimal in any set; the set matters only for the plain command
    // that follows the refusal.
    EXPECT_EQ(packed.OnFinalResult(*packed.Send(L"*1#"), false), "AT+CUSD=1,\"002A00310023\",15\r\n");
}

TEST(UssdSession, StatesInWords) {
    CUssdSession session(UssdForm::Plain);
    // The quote would close the argument and the line end would start a dial command of its own,
    // so no command is built. The refused code leaves nothing open, and the next Send goes
    // through.
    EXPECT_FALSE(session.Send(L"*100#\"\r\nATD1;").has_value());
    EXPECT_EQ(session.StateText(), L"A code is made of digits, * and #, such as *100#.");
    const std::string command = *session.Send(L"*100#");
    EXPECT_FALSE(session.Send(L"*101#").has_value()) << "one request at a time";
    session.OnFinalResult(command, true);
    // The test reports the timeout itself, so it does not wait the time named in the text.
    session.OnNoAnswer();
    EXPECT_EQ(session.StateText(), L"No answer from the network within 60 seconds.");
    // An answer that comes too late has no session to go to.
    session.OnAnswer("+CUSD: 0,\"late\",15");
    EXPECT_EQ(session.Answer(), L"");
    session.OnFinalResult(*session.Send(L"*999#"), true);
    // A report without text still ends the wait and sets the state, and a new request can follow.
    session.OnAnswer("+CUSD: 4");
    EXPECT_EQ(session.StateText(), UssdStateText(4));
    session.OnFinalResult(*session.Send(L"*101#"), true);
    // The state text changes as soon as the command is handed out, before any final result for it.
    EXPECT_EQ(session.Cancel(), "AT+CUSD=2\r\n");
    EXPECT_EQ(session.StateText(), L"The session is cancelled.");
}

}  // namespace
