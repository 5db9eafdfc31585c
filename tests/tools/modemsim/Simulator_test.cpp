// The simulator over a real pseudo-terminal, seen from a client as a serial port.
#include "modemsim/Simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "support/PortClient.h"

namespace modemsim {
namespace {

using modemsim_test::PortClient;

// Quiet by default: unsolicited reports only where a test asks for them.
Options Quiet(Dialect dialect) {
    Options options;
    options.dialect = dialect;
    // These tests compare whole byte streams, and a report sent on a timer could land between two
    // answers and break the match.
    options.unsolicitedIntervalMs = 0;
    return options;
}

// Uses EXPECT because ASSERT needs a function that returns void, so a failed start is recorded and
// the test goes on. Tests create the simulator before the client, so the client closes its port
// first when both go out of scope.
std::unique_ptr<Simulator> Started(const Options& options) {
    auto simulator = std::make_unique<Simulator>(options);
    EXPECT_TRUE(simulator->Start());
    return simulator;
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    // The search resumes one character past the last match, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST(Simulator, EchoesCommandsUntilAte0) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    EXPECT_TRUE(simulator->PortPath().starts_with("/dev/pts/"));
    PortClient client(simulator->PortPath());
    ASSERT_TRUE(client.IsOpen());
    // The echo is the command with its carriage return, and the answer then opens with its own
    // \r\n, which is why \r\r\n appears between the two.
    EXPECT_EQ(client.Ask("AT+CSQ"), "AT+CSQ\r\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    // ATE0 is itself still echoed; the echo is gone from the next command on.
    EXPECT_EQ(client.Ask("ATE0"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CSQ"), "\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    EXPECT_EQ(
        client.Ask("ATI"),
        "\r\nManufacturer: huawei\r\nModel: E1552\r\nRevision: 11.608.13.02.00\r\nIMEI: 353143031864565\r\n"
        "+GCAP: +CGSM,+DS,+ES\r\n\r\nOK\r\n");
    // A command the simulator does not know gets an error rather than silence, so a client need
    // not wait for its time-out.
    EXPECT_EQ(client.Ask("AT+FOO"), "\r\nERROR\r\n");
}

// C escapes of the fixture: \r and \n.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair is consumed whole by the ++i below, so the five characters a\r\n of the fixture
        // become three bytes. A backslash at the very end has no partner and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i] == 'r' ? '\r' : '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(Simulator, AnswersByteForByteAsRealSticksDo) {
    // Each row holds three fields split by tabs: the dialect, the command and the escaped bytes
    // expected back. Blank lines and those starting with # are passed over.
    std::istringstream frames(modemsim_test::ReadFixture("frames.txt"));
    int rows = 0;
    for (std::string line; std::getline(frames, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string dialect, command, bytes;
        std::getline(fields, dialect, '\t');
        std::getline(fields, command, '\t');
        std::getline(fields, bytes, '\t');
        // A fresh simulator for each row keeps settings such as ATE0 in one row from changing the
        // next. Any dialect other than "zte" is taken as HuaweiE.
        auto simulator = Started(Quiet(dialect == "zte" ? Dialect::Zte : Dialect::HuaweiE));
        PortClient client(simulator->PortPath());
        // Echo is on in a fresh simulator, so the bytes of a row must begin with the echoed
        // command.
        EXPECT_EQ(client.Ask(command), Unescape(bytes)) << line;
        ++rows;
    }
    // A fixture with no usable rows would otherwise pass without comparing anything.
    EXPECT_GT(rows, 0);
}

// One driver's commands in the order it sends them, with the dialect of the stick it talks to.
struct Script {
    Dialect dialect;
    std::vector<const char*> commands;
};

// The start-up scripts of the three drivers, then the probe's two commands.
TEST(Simulator, AnswersEveryStartupScriptWithOk) {
    const Script scripts[] = {
        {Dialect::HuaweiE,
         {"ATZ", "AT+CSQ", "AT+COPS=0,0", "AT+COPS?", "AT+CGDCONT?", "ATI", "AT^HWVER", "AT^SYSCFG?"}},
        {Dialect::HuaweiEC169,
         {"ATZ", "ATE0", "AT+CSQ", "AT+COPS=0,0", "AT+COPS?", "AT+CGDCONT?", "ATI", "AT^HWVER",
          "AT^SYSCFG?"}},
        {Dialect::Zte,
         {"ATZ", "AT+ZOPRT=5", "AT+CSQ", "AT+COPS?", "AT+CGDCONT?", "ATI", "AT+ZSNT?", "AT+ZPAS?",
          "AT+ZPAS?"}},
    };
    for (const Script& script : scripts) {
        auto simulator = Started(Quiet(script.dialect));
        PortClient client(simulator->PortPath());
        std::vector<std::string> sent;
        for (const char* command : script.commands) {
            // Only the ending is compared, so one check serves both the scripts that leave the
            // echo on and the one that sends ATE0.
            EXPECT_TRUE(client.Ask(command).ends_with("\r\nOK\r\n")) << command;
            sent.emplace_back(command);
        }
        // The probe's commands go to the same simulator after the script, so they must also be
        // answered once the driver has changed its settings.
        for (const char* command : {"ATZ", "ATI"}) {
            const std::string answer = client.Ask(command);
            EXPECT_TRUE(answer.ends_with("\r\nOK\r\n")) << command;
            sent.emplace_back(command);
        }
        // The record keeps order and repeats. The Zte script has nine commands, two of them
        // AT+ZPAS?, so with the probe's two the list must hold eleven entries.
        EXPECT_EQ(simulator->ReceivedCommands(), sent);
    }
}

TEST(Simulator, SettingsChangeWhatLaterQueriesShow) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    PortClient client(simulator->PortPath());
    client.Ask("ATE0");
    // Moving to 2G only is followed by the reports of the new network.
    EXPECT_EQ(client.Ask("AT^SYSCFG=13,1,00080000,2,4"), "\r\nOK\r\n");
    // The change itself sets off these reports, even though the timed ones are switched off.
    // Reading them here keeps them out of the answer to the next query.
    EXPECT_EQ(client.ReadUntil("^MODE:3,3\r\n"), "\r\n^SRVST:2\r\n\r\n^MODE:3,3\r\n");
    // The query does not simply repeat what was set: 00080000 comes back as 80000, and the final
    // 2,4 as 1,2.
    EXPECT_EQ(client.Ask("AT^SYSCFG?"), "\r\n^SYSCFG:13,1,80000,1,2\r\n\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CGDCONT=1,\"IP\",\"web.apn\""), "\r\nOK\r\n");
    // The fields the command left out are filled in: an empty string and two zeros follow the
    // access point name.
    EXPECT_EQ(client.Ask("AT+CGDCONT?"), "\r\n+CGDCONT: 1,\"IP\",\"web.apn\",\"\",0,0\r\n\r\nOK\r\n");
}

TEST(Simulator, SplitsEveryAnswerLineAcrossTwoWrites) {
    Options options = Quiet(Dialect::HuaweiE);
    options.splitLines = true;
    // The pause between the two halves of a line gives the client time to read the first half as a
    // chunk of its own.
    options.splitPauseMs = 40;
    auto simulator = Started(options);
    PortClient client(simulator->PortPath());
    // Both commands go out in one write, so the simulator must find the line ends itself and
    // answer them in order.
    client.Write("ATE0\r\nAT+CSQ\r\n");
    // The mark starts with the OK of ATE0 and runs to the OK of AT+CSQ, so reading cannot stop
    // after the first answer.
    const auto chunks = client.ReadChunksUntil("OK\r\n\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    std::string all;
    bool splitSeen = false;
    for (const std::string& chunk : chunks) {
        all += chunk;
        splitSeen = splitSeen || !chunk.ends_with("\r\n");
    }
    // Splitting may change only the timing: joined again, the chunks must give the same bytes as
    // an unsplit answer.
    EXPECT_EQ(all, "ATE0\r\r\nOK\r\n\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    EXPECT_TRUE(splitSeen);

    simulator->SetSplitLines(false);
    // Nothing may be left over from the split answers, or it would be counted in the chunks of the
    // next command.
    EXPECT_EQ(client.ReadChunksUntil("OK\r\n").size(), 0u);
    client.Write("AT+CSQ\r\n");
    // With splitting off again, the whole answer, result line and OK together, must arrive as a
    // single chunk.
    EXPECT_EQ(client.ReadChunksUntil("\r\nOK\r\n"),
              std::vector<std::string>{"\r\n+CSQ: 17,99\r\n\r\nOK\r\n"});
}

TEST(Simulator, AnswerDelayHoldsTheAnswerButNotTheEcho) {
    auto simulator = Started(Quiet(Dialect::Zte));
    PortClient client(simulator->PortPath());
    simulator->SetAnswerDelay(200);
    // The clock is read before the write so that the measured time covers the whole delay. A
    // steady clock is not moved by changes to the system time.
    const auto sent = std::chrono::steady_clock::now();
    client.Write("AT+ZPAS?\r\n");
    // Reading stops at the carriage return of the echo, which leaves the answer's own leading \r\n
    // for the next read.
    EXPECT_EQ(client.ReadUntil("\r"), "AT+ZPAS?\r");
    EXPECT_EQ(client.ReadUntil("OK\r\n"), "\r\n+ZPAS: \"UMTS\",\"CS_PS\"\r\n\r\nOK\r\n");
    // Only a lower bound is checked, since a busy machine may deliver the answer later but must
    // never deliver it sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(200));
}

TEST(Simulator, SilentStickRecordsButNeverAnswers) {
    Options options = Quiet(Dialect::HuaweiE);
    // Reports are switched on here so that silence has to hold them back too: at 20 ms, about ten
    // would otherwise fall into the 200 ms listened to below.
    options.unsolicitedIntervalMs = 20;
    auto simulator = Started(options);
    PortClient client(simulator->PortPath());
    simulator->SetSilent(true);
    client.Write("ATZ\r\n");
    // Listening starts only once the command is on record, so the quiet cannot be explained by a
    // command that has not arrived yet.
    ASSERT_TRUE(simulator->WaitForCommands(1, 2000));
    EXPECT_EQ(client.ReadFor(200), "");
    simulator->SetSilent(false);
    // Reports may come first again, but never between an echo and its answer.
    EXPECT_TRUE(client.Ask("ATE0").ends_with("ATE0\r\r\nOK\r\n"));
    // The command that went unanswered stays on record, ahead of the one sent after the silence.
    EXPECT_EQ(simulator->ReceivedCommands(), (std::vector<std::string>{"ATZ", "ATE0"}));
}

TEST(Simulator, IgnoresGarbageAndRejectsOverlongLines) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    PortClient client(simulator->PortPath());
    client.Ask("ATE0");
    client.Write("\x01\xff garbage\r\n");
    // The count runs from the start of the simulator: ATE0 is the first command and the garbage
    // line the second. So the garbage is recorded, yet gets no answer, not even an error.
    ASSERT_TRUE(simulator->WaitForCommands(2, 2000));
    EXPECT_EQ(client.ReadFor(100), "");
    // This line is 3006 characters long and must bring exactly one ERROR, not one for each piece
    // of it.
    EXPECT_EQ(client.Ask("AT+CSQ" + std::string(3000, ';')), "\r\nERROR\r\n");
    // A plain command right after shows that the rest of the long line was dropped and is not
    // taken as the start of this one.
    EXPECT_EQ(client.Ask("AT"), "\r\nOK\r\n");
}

TEST(Simulator, InjectedBytesReachTheClientAsGiven) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    PortClient client(simulator->PortPath());
    // Wait until the simulator knows the client is there: its own reports are dropped before.
    client.Ask("AT");
    simulator->SendUnsolicited("^RSSI:99");
    simulator->SendRaw("\x7f\x80^MO");
    // SendUnsolicited puts \r\n on both sides of its text, while SendRaw adds nothing, so it can
    // send half a report or bytes that are not text.
    EXPECT_EQ(client.ReadUntil("^MO"), "\r\n^RSSI:99\r\n\x7f\x80^MO");
}

TEST(Simulator, UnplugHangsUpTheClient) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    PortClient client(simulator->PortPath());
    client.Ask("AT");
    // Unplugging from a second thread after 50 ms gives this one time to be blocked in its wait
    // first.
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        simulator->Unplug();
    });
    // A client blocked waiting for data sees end-of-file or EIO, as when a stick is pulled out.
    EXPECT_TRUE(client.WaitForHangUp(3000));
    // The check above is an EXPECT, so this join is reached even when it fails; destroying a
    // thread that was not joined would end the program. It also makes sure Unplug has returned
    // before the port is tried again.
    unplug.join();
    EXPECT_FALSE(PortClient(simulator->PortPath()).IsOpen());
    // The record of commands outlives the port.
    EXPECT_EQ(simulator->ReceivedCommands(), std::vector<std::string>{"AT"});
}

TEST(Simulator, ReportsFlowEveryIntervalWhileADataCallIsUp) {
    for (Dialect dialect : {Dialect::HuaweiE, Dialect::Zte}) {
        Options options = Quiet(dialect);
        options.reportIntervalMs = 40;
        auto simulator = Started(options);
        PortClient client(simulator->PortPath());
        client.Ask("ATE0");
        // 150 ms spans more than three report intervals, so the absence of reports comes from
        // there being no call, not from too short a wait.
        EXPECT_EQ(Count(client.ReadFor(150), "^DSFLOWRPT:"), 0u);
        simulator->SetDataCallUp(true);
        const std::string reports = client.ReadFor(400);
        EXPECT_GE(Count(reports, "\r\n^DSFLOWRPT:00000000,00000C00,00006000,"), 1u) << reports;
        // About ten intervals fit into 400 ms, but only three reports are asked for, to leave room
        // for a slow machine.
        EXPECT_GE(Count(reports, "^DSFLOWRPT:"), 3u);
        simulator->SetDataCallUp(false);
        // Reports sent just before the call ended may still be on their way; this read throws them
        // away so that the count below starts clean.
        client.ReadFor(50);
        EXPECT_EQ(Count(client.ReadFor(200), "^DSFLOWRPT:"), 0u);
    }
}

TEST(Simulator, Ec169SendsNoFlowReports) {
    Options options = Quiet(Dialect::HuaweiEC169);
    options.reportIntervalMs = 20;
    auto simulator = Started(options);
    // The call is set up before any client opens the port, since it is a state of the simulator
    // and not of a connection.
    simulator->SetDataCallUp(true);
    PortClient client(simulator->PortPath());
    client.Ask("ATE0");
    // Fifteen intervals fit into this wait, and the dialect alone must keep the count at zero.
    EXPECT_EQ(Count(client.ReadFor(300), "^DSFLOWRPT"), 0u);
}

TEST(Simulator, SendsUnsolicitedReportsInEachDialectsForm) {
    const std::pair<Dialect, const char*> expected[] = {{Dialect::HuaweiE, "\r\n^RSSI:18\r\n"},
                                                        {Dialect::HuaweiEC169, "\r\n^RSSI: 18\r\r\n\r\r\n"},
                                                        {Dialect::Zte, "\r\n+ZPASR: \"UMTS\"\r\n"}};
    for (const auto& [dialect, report] : expected) {
        Options options = Quiet(dialect);
        options.unsolicitedIntervalMs = 20;
        auto simulator = Started(options);
        PortClient client(simulator->PortPath());
        client.Ask("ATE0");
        // The report is searched for, not compared, because the moment the client starts listening
        // is not tied to the timer and several may arrive.
        EXPECT_NE(client.ReadFor(300).find(report), std::string::npos) << report;
    }
}

TEST(Simulator, ANewClientNeverReadsWhatWasMeantForTheOneBefore) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    {
        PortClient first(simulator->PortPath());
        first.Write("ATI\r\n");
        // Once ATI is on record its answer is due, but the client goes away without reading it.
        ASSERT_TRUE(simulator->WaitForCommands(1, 2000));
    }
    // As between the probe and the driver: the port is closed a moment before it is opened again.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PortClient second(simulator->PortPath());
    // An exact match, so any leftover of the ATI answer in front of the echo would fail it; the
    // read after it catches leftovers that come late.
    EXPECT_EQ(second.Ask("AT"), "AT\r\r\nOK\r\n");
    EXPECT_EQ(second.ReadFor(100), "");
}

TEST(Simulator, ExclusiveUseEndsWithTheClientThatAskedForIt) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    {
        PortClient probe(simulator->PortPath());
        ASSERT_TRUE(probe.SetExclusive());
        EXPECT_EQ(probe.Ask("AT"), "AT\r\r\nOK\r\n");
    }
    // The simulator lifts the mode once its thread has seen the probe go. A client that opens
    // before then is a client present, which keeps the mode until it goes too, so it tries again.
    // Root may open an exclusive port anyway, so the flag itself is what a test can see.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto driver = std::make_unique<PortClient>(simulator->PortPath());
    while (driver->IsExclusive() && std::chrono::steady_clock::now() < until) {
        // Closing comes before the new port is opened. Assigning alone would open the new one
        // while the old was still there, so a client would be present all the time and the mode
        // would never be lifted.
        driver.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        driver = std::make_unique<PortClient>(simulator->PortPath());
    }
    EXPECT_FALSE(driver->IsExclusive());
    EXPECT_EQ(driver->Ask("AT"), "AT\r\r\nOK\r\n");
}

// The right PIN is answered at once, and the stick's reports of the network it then registers on
// follow, as a real stick's do.
TEST(Simulator, ALockedStickRegistersOnceItHasItsPin) {
    const std::pair<Dialect, const char*> expected[] = {
        {Dialect::HuaweiE, "\r\nOK\r\n\r\n^SRVST:2\r\n\r\n^MODE:5,4\r\n"},
        {Dialect::Zte, "\r\n+CME ERROR: 16\r\n\r\nOK\r\n\r\n+ZPASR: \"UMTS\"\r\n"},
    };
    for (const auto& [dialect, unlocked] : expected) {
        Options options = Quiet(dialect);
        options.simPin = "2468";
        // Only the Zte row goes on to send a wrong PIN, so that is where the chosen answer shows:
        // +CME ERROR: 16 comes first in its expected text.
        options.wrongPinAnswer = dialect == Dialect::Zte ? WrongPinAnswer::CmeError : WrongPinAnswer::Error;
        auto simulator = Started(options);
        PortClient client(simulator->PortPath());
        client.Ask("ATE0");
        EXPECT_EQ(client.Ask("AT+CPIN?"), "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
        if (dialect == Dialect::Zte) {
            client.Write("AT+CPIN=\"1357\"\r\n");
        }
        client.Write("AT+CPIN=\"2468\"\r\n");
        // The expected text is also the mark to read up to. Ask would not do here, since the
        // network reports come after the OK.
        EXPECT_EQ(client.ReadUntil(unlocked), unlocked);
        EXPECT_EQ(client.Ask("AT+CPIN?"), "\r\n+CPIN: READY\r\n\r\nOK\r\n");
    }
}

TEST(Simulator, WaitForCommandsGivesUpAtItsTimeOut) {
    auto simulator = Started(Quiet(Dialect::HuaweiE));
    const auto start = std::chrono::steady_clock::now();
    // No client ever opens the port, so the count stays at zero and the wait must end by its
    // time-out with false.
    EXPECT_FALSE(simulator->WaitForCommands(1, 100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(Simulator, StartsOnlyOnce) {
    Simulator never(Quiet(Dialect::Zte));
    // Until Start has run there is no port, and the path is empty.
    EXPECT_EQ(never.PortPath(), "");
    auto simulator = Started(Quiet(Dialect::Zte));
    EXPECT_FALSE(simulator->Start());
}

}  // namespace
}  // namespace modemsim
