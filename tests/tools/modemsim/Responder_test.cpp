/*
 * Checks the stick's answers to command lines without any port, timing or line ends. A Responder
 * gets a dialect's profile and, where a test needs one, a SIM. Answer takes one line and returns
 * the text blocks, the final result and whether the network changed, while settings stay in the
 * responder for the lines that follow. So a test can send a command, then a query, and see from
 * the query what the command did. Tables cover single answers from power-on and the PIN steps, and
 * separate tests cover the rest.
 */
#include "modemsim/Responder.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

// The answer as its lines and final result, one per row: "+CSQ: 17,99\nOK".
std::string Ask(Responder& responder, std::string_view line) {
    // An empty reply means the line was no AT command, as with hello, which a stick passes over
    // without even an ERROR.
    const auto reply = responder.Answer(line);
    if (!reply) {
        return "(ignored)";
    }
    std::string out;
    for (const auto& text : reply->texts) {
        for (const std::string& row : text) {
            out += row + "\n";
        }
    }
    // The final result has no newline after it, so an answer without text is just OK or ERROR.
    return out + reply->final;
}

struct AnswerCase {
    Dialect dialect;
    const char* command;
    const char* answer;
};

class StartupAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(StartupAnswerTest, AnswersAsTheStickDoes) {
    // A new responder for each row keeps a setting such as AT+COPS=0,0 from reaching the next row.
    // With no SIM passed in, the stick is unlocked, as AT+CPIN? answering READY shows.
    Responder responder(ProfileFor(GetParam().dialect));
    EXPECT_EQ(Ask(responder, GetParam().command), GetParam().answer) << GetParam().command;
}

// Every command of the three start-up scripts and of the probe, on a stick fresh from power-on.
INSTANTIATE_TEST_SUITE_P(
    StartupScripts, StartupAnswerTest,
    testing::Values(
        AnswerCase{Dialect::HuaweiE, "ATZ", "OK"}, AnswerCase{Dialect::HuaweiE, "AT+CSQ", "+CSQ: 17,99\nOK"},
        AnswerCase{Dialect::HuaweiE, "AT+COPS=0,0", "OK"},
        AnswerCase{Dialect::HuaweiE, "AT+COPS?", "+COPS: 0,0,\"vodafone ES\",2\nOK"},
        AnswerCase{Dialect::HuaweiE, "AT+CGDCONT?", "+CGDCONT: 1,\"IP\",\"internet\",\"\",0,0\nOK"},
        AnswerCase{Dialect::HuaweiE, "ATI",
                   "Manufacturer: huawei\nModel: E1552\nRevision: 11.608.13.02.00\nIMEI: 353143031864565\n"
                   "+GCAP: +CGSM,+DS,+ES\nOK"},
        AnswerCase{Dialect::HuaweiE, "AT^HWVER", "^HWVER:\"CD96TCPU\"\nOK"},
        AnswerCase{Dialect::HuaweiE, "AT^SYSCFG?", "^SYSCFG:2,2,3FFFFFFF,1,2\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "ATZ", "OK"}, AnswerCase{Dialect::HuaweiEC169, "ATE0", "OK"},
        AnswerCase{Dialect::HuaweiEC169, "AT+CSQ", "+CSQ: 17,99\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "AT+COPS=0,0", "OK"},
        AnswerCase{Dialect::HuaweiEC169, "AT+COPS?", "+COPS: 0,0,\"Intertelecom\"\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "AT+CGDCONT?", "+CGDCONT: 1,\"IP\",\"3g.itc\",\"\",0,0\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "ATI",
                   "Manufacturer: +GMI:HUAWEI INCORPORATED\nModel: EC169\nRevision: +CGMR:11.100.21.00.358\n"
                   "IMEI: 357369030217385\n+CIS707-A, +MS, +ES, +DS, +FCLASS\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "AT^HWVER", "^HWVER: \"CD25TCPU\"\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "AT^SYSCFG?", "^SYSCFG: 2,2,3FFFFFFF,1,2\nOK"},
        AnswerCase{Dialect::Zte, "ATZ", "OK"}, AnswerCase{Dialect::Zte, "AT+ZOPRT=5", "OK"},
        AnswerCase{Dialect::Zte, "AT+CSQ", "+CSQ: 17,99\nOK"},
        AnswerCase{Dialect::Zte, "AT+COPS?", "+COPS: 0,0,\"3 IRL\",2\nOK"},
        AnswerCase{Dialect::Zte, "AT+CGDCONT?", "+CGDCONT: 1,\"IP\",\"3ireland.ie\",\"0.0.0.0\",0,0\nOK"},
        AnswerCase{Dialect::Zte, "ATI",
                   "Manufacturer: ZTE CORPORATION\nModel: MF190\nRevision: BD_MF190V1.0.0B02\n"
                   "IMEI: 359728031736590\n+GCAP: +CGSM,+DS,+ES\nOK"},
        AnswerCase{Dialect::Zte, "AT+ZSNT?", "+ZSNT: 0,0,0\nOK"},
        AnswerCase{Dialect::Zte, "AT+ZPAS?", "+ZPAS: \"UMTS\",\"CS_PS\"\nOK"}));

// Each firmware knows only its own maker's commands, and nobody knows made-up ones.
INSTANTIATE_TEST_SUITE_P(UnknownCommands, StartupAnswerTest,
                         testing::Values(AnswerCase{Dialect::Zte, "AT^SYSCFG?", "ERROR"},
                                         AnswerCase{Dialect::Zte, "AT^HWVER", "ERROR"},
                                         AnswerCase{Dialect::Zte, "AT^SYSCFG=2,0,3FFFFFFF,2,4", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "AT+ZSNT?", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "AT+ZPAS?", "ERROR"},
                                         AnswerCase{Dialect::HuaweiEC169, "AT+ZOPRT=5", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "AT+FOO", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "ATI9", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "AT+CSQ?", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "AT+CSQ+COPS?", "ERROR"},
                                         AnswerCase{Dialect::HuaweiE, "hello", "(ignored)"}));

// The other identity commands and the settings other dial-up tools send at start.
INSTANTIATE_TEST_SUITE_P(
    OtherCommands, StartupAnswerTest,
    testing::Values(
        AnswerCase{Dialect::HuaweiE, "AT", "OK"}, AnswerCase{Dialect::HuaweiE, "AT+CGMI", "huawei\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "AT+GMI", "HUAWEI INCORPORATED\nOK"},
        AnswerCase{Dialect::Zte, "AT+CGMM", "MF190\nOK"},
        AnswerCase{Dialect::HuaweiE, "AT+CGSN", "353143031864565\nOK"},
        AnswerCase{Dialect::HuaweiEC169, "AT+GCAP", "+GCAP: +CIS707-A, +MS, +ES, +DS, +FCLASS\nOK"},
        AnswerCase{Dialect::HuaweiE, "AT+CPIN?", "+CPIN: READY\nOK"},
        AnswerCase{Dialect::HuaweiE, "ATQ0 V1 E1 S0=0 &C1 &D2", "OK"},
        AnswerCase{Dialect::HuaweiE, "AT+CPIN?;+CSQ", "+CPIN: READY\n+CSQ: 17,99\nOK"},
        AnswerCase{Dialect::Zte, "AT+CGDCONT=?",
                   "+CGDCONT: (1-16),\"IP\",,,(0-2),(0-3)\n+CGDCONT: (1-16),\"PPP\",,,(0-2),(0-3)\n"
                   "+CGDCONT: (1-16),\"IPV6\",,,(0-2),(0-3)\nOK"}));

// A step's answer depends on the steps before it, so their order within a case matters.
struct PinStep {
    const char* command;
    const char* answer;
};

// The wrong-PIN answer is chosen per case because it decides what a refused PIN returns: plain
// ERROR or +CME ERROR: 16.
struct PinCase {
    const char* name;
    Dialect dialect;
    WrongPinAnswer wrongPin;
    std::vector<PinStep> steps;
};

// A SIM that wants PIN 1234, from power-on through right and wrong PINs to the PUK lock.
TEST(Responder, SimPinStates) {
    // The count starts at 3. In the second case two wrong PINs take it to 2 and 1, shown twice in
    // ^CPIN, and the right one puts it back to 3. In the third case it reaches 0, and from then on
    // even 1234 is refused, with error 12 in place of 16. Malformed commands leave it at 3. In the
    // last case +CGMI never runs, since the wrong PIN before it ends the line, and the later
    // AT+FOO gets a plain ERROR.
    const PinCase cases[] = {
        {"locked until the right PIN",
         Dialect::HuaweiE,
         WrongPinAnswer::Error,
         {{"AT+CPIN?", "+CPIN: SIM PIN\nOK"},
          {"AT^CPIN?", "^CPIN: SIM PIN,3,10,3,10,3\nOK"},
          {"AT+COPS=0,0", "OK"},
          {"AT+COPS?", "+COPS: 0\nOK"},
          {"AT+COPS=?", "+COPS: ,,(0,1,2,3,4),(0,1,2)\nOK"},
          {"AT+COPS=1,0,\"vodafone ES\"", "ERROR"},
          {"AT+CREG?", "+CREG: 0,0\nOK"},
          {"AT+CSQ", "+CSQ: 17,99\nOK"},
          {"ATZ", "OK"},
          {"AT+CPIN?", "+CPIN: SIM PIN\nOK"},
          {"AT+CPIN=\"1234\"", "OK"},
          {"AT+CPIN?", "+CPIN: READY\nOK"},
          {"AT^CPIN?", "^CPIN: READY,,10,3,10,3\nOK"},
          {"AT+COPS?", "+COPS: 0,0,\"vodafone ES\",2\nOK"},
          {"AT+CGREG?", "+CGREG: 0,1\nOK"},
          {"AT+CPIN=\"9999\"", "OK"}}},
        {"wrong PINs counted, the right one resets the count",
         Dialect::HuaweiEC169,
         WrongPinAnswer::Error,
         {{"AT+CPIN=\"4321\"", "ERROR"},
          {"AT^CPIN?", "^CPIN: SIM PIN,2,10,2,10,3\nOK"},
          {"AT+CPIN=\"12345\"", "ERROR"},
          {"AT^CPIN?", "^CPIN: SIM PIN,1,10,1,10,3\nOK"},
          {"AT+CPIN=\"1234\"", "OK"},
          {"AT^CPIN?", "^CPIN: READY,,10,3,10,3\nOK"}}},
        {"three wrong PINs lock the SIM",
         Dialect::Zte,
         WrongPinAnswer::CmeError,
         {{"AT+ZPINPUK=?", "+ZPINPUK: 3,10\nOK"},
          {"AT+CPIN=\"0000\"", "+CME ERROR: 16"},
          {"AT+ZPINPUK=?", "+ZPINPUK: 2,10\nOK"},
          {"AT+CPIN=\"0000\"", "+CME ERROR: 16"},
          {"AT+CPIN?", "+CPIN: SIM PIN\nOK"},
          {"AT+CPIN=\"0000\"", "+CME ERROR: 16"},
          {"AT+CPIN?", "+CPIN: SIM PUK\nOK"},
          {"AT+ZPINPUK=?", "+ZPINPUK: 0,10\nOK"},
          {"AT+CPIN=\"1234\"", "+CME ERROR: 12"},
          {"AT+CPIN?", "+CPIN: SIM PUK\nOK"},
          {"AT+ZPAS?", "+ZPAS: \"LIMITED SERVICE\",\"CS_ONLY\"\nOK"},
          {"AT+COPS?", "+COPS: 0\nOK"}}},
        {"malformed PIN commands are syntax errors and cost no attempt",
         Dialect::Zte,
         WrongPinAnswer::CmeError,
         {{"AT+CPIN=1234", "ERROR"},
          {"AT+CPIN=\"1234\",\"5678\"", "ERROR"},
          {"AT+CPIN", "ERROR"},
          {"AT+ZPINPUK?", "ERROR"},
          {"AT+ZPINPUK=?", "+ZPINPUK: 3,10\nOK"}}},
        {"a wrong PIN ends its command line with its own error, and only that line",
         Dialect::HuaweiE,
         WrongPinAnswer::CmeError,
         {{"AT+CSQ;+CPIN=\"0000\";+CGMI", "+CSQ: 17,99\n+CME ERROR: 16"},
          {"AT+FOO", "ERROR"},
          {"AT+CPIN=\"1234\";+CPIN?", "+CPIN: READY\nOK"}}},
    };
    for (const PinCase& c : cases) {
        Options options;
        options.simPin = "1234";
        options.wrongPinAnswer = c.wrongPin;
        // Each case gets a new SIM with its attempts unspent, and the responder lives through all
        // steps of that case.
        Responder responder(ProfileFor(c.dialect), InsertedSim(options));
        for (const PinStep& step : c.steps) {
            EXPECT_EQ(Ask(responder, step.command), step.answer) << c.name << ": " << step.command;
        }
    }
}

TEST(Responder, UnlockingRegistersTheStickOnItsNetwork) {
    Options options;
    options.simPin = "1234";
    Responder responder(ProfileFor(Dialect::HuaweiE), InsertedSim(options));
    // The locked stick accepts the 2G-only preference but is on no network, so nothing changes
    // yet.
    EXPECT_FALSE(responder.Answer("AT^SYSCFG=13,1,3FFFFFFF,2,4")->networkChanged);
    EXPECT_FALSE(responder.Answer("AT+CPIN=\"4321\"")->networkChanged);
    // The right PIN brings the stick onto a network, which counts as a change.
    EXPECT_TRUE(responder.Answer("AT+CPIN=\"1234\"")->networkChanged);
    // The preference stored while locked now takes effect.
    EXPECT_EQ(NetworkOf(responder.State()), Network::TwoG);
}

TEST(Responder, EchoFollowsAte0Ate1AndAtz) {
    Responder responder(ProfileFor(Dialect::HuaweiEC169));
    EXPECT_TRUE(responder.State().echo);
    Ask(responder, "ATE0");
    EXPECT_FALSE(responder.State().echo);
    Ask(responder, "ATE1");
    EXPECT_TRUE(responder.State().echo);
    // Two commands in one line, parted by a space: E0 must take effect with another command after
    // it.
    Ask(responder, "ATE0 +CMEE=1");
    EXPECT_FALSE(responder.State().echo);
    // ATZ restores the stored profile, whose echo is on.
    Ask(responder, "ATZ");
    EXPECT_TRUE(responder.State().echo);
}

TEST(Responder, ConcatenatedCommandsGiveOneBlockEach) {
    Responder responder(ProfileFor(Dialect::HuaweiE));
    // Four commands give three blocks, because +COPS=3,2 sets a format and says nothing. The query
    // after it in the same line already uses that format, giving the number 21401 in place of the
    // name.
    const auto reply = responder.Answer("AT+CPIN?;+CSQ;+COPS=3,2;+COPS?");
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->texts.size(), 3u);
    EXPECT_EQ(reply->texts[2], std::vector<std::string>{"+COPS: 0,2,\"21401\",2"});
    EXPECT_EQ(reply->final, "OK");
}

// All 35 preference commands the system can send; a later query shows each one.
TEST(Responder, EverySystemConfigurationCommandShowsInTheNextQuery) {
    // Each entry is the first two fields, network mode and order of preference. With 13 the stick
    // goes to 2G, and with 2 the second number decides, as the network change test below shows.
    const char* modes[] = {"13,1", "2,1", "14,2", "2,2", "2,0"};
    // The two band lists are matched by index: the stick drops leading zeros, so 00080000 comes
    // back as 80000.
    const char* bands[] = {"00080000", "00000100", "00000200", "00000080",
                           "00200000", "00400000", "3FFFFFFF"};
    const char* shown[] = {"80000", "100", "200", "80", "200000", "400000", "3FFFFFFF"};
    for (Dialect dialect : {Dialect::HuaweiE, Dialect::HuaweiEC169}) {
        // One responder takes all 35 commands, so each query must also show that the previous
        // values are gone.
        Responder responder(ProfileFor(dialect));
        // The EC169 puts a space after the colon of its caret answers and the HuaweiE stick does
        // not.
        const std::string colon = ProfileFor(dialect).caretColon;
        for (const char* mode : modes) {
            for (std::size_t band = 0; band < std::size(bands); ++band) {
                const std::string command = std::string("AT^SYSCFG=") + mode + "," + bands[band] + ",2,4";
                ASSERT_EQ(Ask(responder, command), "OK") << command;
                // Roaming 2 and domain 4 mean "unchanged": the power-on 1 and 2 stay.
                EXPECT_EQ(Ask(responder, "AT^SYSCFG?"),
                          "^SYSCFG:" + colon + mode + "," + shown[band] + ",1,2\nOK")
                    << command;
            }
        }
    }
}

TEST(Responder, RejectedSystemConfigurationChangesNothing) {
    Responder responder(ProfileFor(Dialect::HuaweiE));
    // Each entry breaks one rule: an unknown mode, order or roaming value, band 0 or 80000000, too
    // few or too many fields, or a band that is not hex. The last one starts with five good
    // fields, so it would change the mode if fields were applied as they were read.
    for (const char* bad :
         {"AT^SYSCFG=3,1,3FFFFFFF,2,4", "AT^SYSCFG=2,4,3FFFFFFF,2,4", "AT^SYSCFG=2,0,0,2,4",
          "AT^SYSCFG=2,0,80000000,2,4", "AT^SYSCFG=2,0,3FFFFFFF,3,4", "AT^SYSCFG=2,0,3FFFFFFF,2",
          "AT^SYSCFG=2,0,XYZ,2,4", "AT^SYSCFG", "AT^SYSCFG=13,1,80,2,4,1"}) {
        EXPECT_EQ(Ask(responder, bad), "ERROR") << bad;
    }
    EXPECT_EQ(Ask(responder, "AT^SYSCFG?"), "^SYSCFG:2,2,3FFFFFFF,1,2\nOK");
    // The "keep" values change nothing either.
    EXPECT_EQ(Ask(responder, "AT^SYSCFG=16,3,40000000,2,4"), "OK");
    EXPECT_EQ(Ask(responder, "AT^SYSCFG?"), "^SYSCFG:2,2,3FFFFFFF,1,2\nOK");
}

TEST(Responder, PacketContextChangesShowInTheNextQuery) {
    Responder responder(ProfileFor(Dialect::Zte));
    EXPECT_EQ(Ask(responder, "AT+CGDCONT=1,\"IP\",\"web.apn\""), "OK");
    EXPECT_EQ(Ask(responder, "AT+CGDCONT=2,\"PPP\""), "OK");
    EXPECT_EQ(Ask(responder, "AT+CGDCONT?"),
              "+CGDCONT: 1,\"IP\",\"web.apn\",\"0.0.0.0\",0,0\n+CGDCONT: 2,\"PPP\",\"\",\"0.0.0.0\",0,0\nOK");
    // A context number alone deletes the context.
    EXPECT_EQ(Ask(responder, "AT+CGDCONT=1"), "OK");
    EXPECT_EQ(Ask(responder, "AT+CGDCONT?"), "+CGDCONT: 2,\"PPP\",\"\",\"0.0.0.0\",0,0\nOK");
    // Context numbers run from 1 to 16, so 0 and 17 are the nearest wrong ones. The others have an
    // unknown type, a missing quote pair, a quote inside the name or no value.
    for (const char* bad :
         {"AT+CGDCONT=0,\"IP\",\"a\"", "AT+CGDCONT=17,\"IP\",\"a\"", "AT+CGDCONT=1,\"X25\",\"a\"",
          "AT+CGDCONT=1,IP,\"a\"", "AT+CGDCONT=1,\"IP\",web", "AT+CGDCONT=1,\"IP\",\"a\"b\"", "AT+CGDCONT"}) {
        EXPECT_EQ(Ask(responder, bad), "ERROR") << bad;
    }
    // Context 1 was deleted above, so a refused command that still stored something would show as
    // a second row.
    EXPECT_EQ(Ask(responder, "AT+CGDCONT?"), "+CGDCONT: 2,\"PPP\",\"\",\"0.0.0.0\",0,0\nOK");
}

TEST(Responder, ZteNetworkSelectionShowsInQueriesAndBearer) {
    Responder responder(ProfileFor(Dialect::Zte));
    EXPECT_EQ(Ask(responder, "AT+ZSNT=1,0,0"), "OK");
    EXPECT_EQ(Ask(responder, "AT+ZSNT?"), "+ZSNT: 1,0,0\nOK");
    // Mode 1 moves the stick to 2G, which must show alike in the bearer and in the last field of
    // +COPS, 0 for 2G and 2 for 3G.
    EXPECT_EQ(Ask(responder, "AT+ZPAS?"), "+ZPAS: \"EDGE\",\"CS_PS\"\nOK");
    EXPECT_EQ(Ask(responder, "AT+COPS?"), "+COPS: 0,0,\"3 IRL\",0\nOK");
    EXPECT_EQ(Ask(responder, "AT+ZSNT=0,0,2"), "OK");
    // The data call is set in the state directly, with no dialling. The bearer then reads HSDPA
    // where an idle 3G stick gives UMTS.
    responder.State().dataCall = true;
    EXPECT_EQ(Ask(responder, "AT+ZPAS?"), "+ZPAS: \"HSDPA\",\"CS_PS\"\nOK");
    for (const char* bad : {"AT+ZSNT=3,0,0", "AT+ZSNT=0,0", "AT+ZSNT=0,2,0", "AT+ZOPRT=7", "AT+ZOPRT"}) {
        EXPECT_EQ(Ask(responder, bad), "ERROR") << bad;
    }
    EXPECT_EQ(Ask(responder, "AT+ZSNT?"), "+ZSNT: 0,0,2\nOK");
    EXPECT_EQ(Ask(responder, "AT+ZOPRT=5"), "OK");
    EXPECT_EQ(Ask(responder, "AT+ZOPRT?"), "+ZOPRT: 5\nOK");
}

TEST(Responder, ReportsWhenPreferencesMoveTheStickToAnotherNetwork) {
    Responder responder(ProfileFor(Dialect::HuaweiE));
    // Power-on finds the stick in 3G, so 2G only moves it.
    EXPECT_TRUE(responder.Answer("AT^SYSCFG=13,1,3FFFFFFF,2,4")->networkChanged);
    // Automatic mode with order 1 prefers 2G, where the stick already is. The setting changes but
    // the network does not.
    EXPECT_FALSE(responder.Answer("AT^SYSCFG=2,1,3FFFFFFF,2,4")->networkChanged);
    // Order 0 lets it return to 3G.
    EXPECT_TRUE(responder.Answer("AT^SYSCFG=2,0,3FFFFFFF,2,4")->networkChanged);
    EXPECT_FALSE(responder.Answer("AT+CSQ")->networkChanged);
}

TEST(Responder, OperatorFormatsAndRegistration) {
    Responder responder(ProfileFor(Dialect::HuaweiE));
    // Mode 3 sets only the name format: the query still begins with 0, automatic.
    EXPECT_EQ(Ask(responder, "AT+COPS=3,1"), "OK");
    EXPECT_EQ(Ask(responder, "AT+COPS?"), "+COPS: 0,1,\"voda ES\",2\nOK");
    // Manual selection takes the network in the format named by the second field, here 2 for the
    // number.
    EXPECT_EQ(Ask(responder, "AT+COPS=1,2,\"21401\""), "OK");
    EXPECT_EQ(Ask(responder, "AT+COPS?"), "+COPS: 1,2,\"21401\",2\nOK");
    // Manual selection finds only the stick's own network.
    EXPECT_EQ(Ask(responder, "AT+COPS=1,0,\"elisa\""), "ERROR");
    EXPECT_EQ(Ask(responder, "AT+COPS=1,0"), "ERROR");
    EXPECT_EQ(Ask(responder, "AT+COPS=5"), "ERROR");
    // Mode 2 takes the stick off the network, so the query has no operator to give until mode 0
    // registers it again.
    EXPECT_EQ(Ask(responder, "AT+COPS=2"), "OK");
    EXPECT_EQ(Ask(responder, "AT+COPS?"), "+COPS: 2\nOK");
    EXPECT_EQ(Ask(responder, "AT+COPS=0,0"), "OK");
    EXPECT_EQ(Ask(responder, "AT^SYSCFG=13,1,3FFFFFFF,2,4"), "OK");
    EXPECT_EQ(Ask(responder, "AT+COPS?"), "+COPS: 0,0,\"vodafone ES\",0\nOK");
}

}  // namespace
}  // namespace modemsim
