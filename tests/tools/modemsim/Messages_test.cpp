// The simulated stick's text messages and USSD, over its pseudo-terminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modemsim/Simulator.h"
#include "support/PortClient.h"

namespace modemsim {
namespace {

using modemsim_test::PortClient;

// A PDU starts with the service centre's address, its first octet counting the octets that follow,
// and the length in AT answers leaves that part out. This one is 38 octets long, 8 of them service
// centre, hence the 30 in the listing.
constexpr const char* kHello = "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";
// Here 31 octets less 9 for the service centre give 22.
constexpr const char* kVodafone = "0891945102000000F0040ED0D637396C7EBBCB00003221133295950A02C834";

// Started hands back a running simulator with no periodic reports, because the tests compare whole
// replies and a stray report would break them. Messages not marked read in the third field start
// unread.
std::unique_ptr<Simulator> Started(Dialect dialect, std::vector<StoredSms> stored = {}, int storeSize = 10) {
    Options options;
    options.dialect = dialect;
    options.unsolicitedIntervalMs = 0;
    options.ussdAnswerDelayMs = 50;
    options.storedMessages = std::move(stored);
    options.messageStoreSize = storeSize;
    auto simulator = std::make_unique<Simulator>(options);
    EXPECT_TRUE(simulator->Start());
    return simulator;
}

TEST(SimulatedMessages, ListsReadsAndDeletesInPduMode) {
    auto simulator = Started(Dialect::HuaweiE, {{"SM", kHello, true}, {"SM", kVodafone}, {"ME", kHello}});
    PortClient client(simulator->PortPath());
    // Echo is still on while ATE0 itself arrives, so this one reply carries the command. Later
    // ones do not.
    ASSERT_EQ(client.Ask("ATE0"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CMGF=0"), "\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CPMS=\"SM\",\"SM\",\"SM\""), "\r\n+CPMS: 2,10,2,10,2,10\r\n\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CMGL=4"), std::string("\r\n+CMGL: 0,1,,30\r\n") + kHello +
                                           "\r\n+CMGL: 1,0,,22\r\n" + kVodafone + "\r\n\r\nOK\r\n");
    // Listed once, the unread message is read.
    EXPECT_EQ(client.Ask("AT+CMGR=1"), std::string("\r\n+CMGR: 1,,22\r\n") + kVodafone + "\r\n\r\nOK\r\n");
    // The message at index 1 does not move down into the freed place, so reading index 0 fails.
    EXPECT_EQ(client.Ask("AT+CMGD=0"), "\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CMGR=0"), "\r\n+CMS ERROR: 321\r\n");
    // Naming one memory switches the first pair only. The others still count SM, which is also
    // down to one message.
    EXPECT_EQ(client.Ask("AT+CPMS=\"ME\""), "\r\n+CPMS: 1,10,1,10,1,10\r\n\r\nOK\r\n");
    EXPECT_EQ(client.Ask("AT+CPMS=\"XX\""), "\r\n+CMS ERROR: 302\r\n");
    EXPECT_EQ(client.Ask("AT+CSCA?"), "\r\n+CSCA: \"+4915200000000\",145\r\n\r\nOK\r\n");
}

TEST(SimulatedMessages, SendsOnThePromptAndCtrlZ) {
    auto simulator = Started(Dialect::Zte);
    PortClient client(simulator->PortPath());
    ASSERT_EQ(client.Ask("ATE0"), "ATE0\r\r\nOK\r\n");
    client.Ask("AT+CMGF=0");
    // Its leading 00 means no service centre address, and 25 octets less that one give the 24
    // announced in AT+CMGS.
    const std::string pdu = "0011000D91947116325476F80000AA0AE8329BFD4697D9EC37";
    client.Write("AT+CMGS=24\r");
    EXPECT_EQ(client.ReadUntil("> "), "\r\n> ");
    client.Write(pdu + "\x1A");
    EXPECT_EQ(client.ReadUntil("OK\r\n"), "\r\n+CMGS: 0\r\n\r\nOK\r\n");
    // A length that does not match, and a cancelled text.
    client.Write("AT+CMGS=25\r");
    client.ReadUntil("> ");
    client.Write(pdu + "\x1A");
    EXPECT_EQ(client.ReadUntil("304\r\n"), "\r\n+CMS ERROR: 304\r\n");
    client.Write("AT+CMGS=24\r");
    client.ReadUntil("> ");
    client.Write("0011\x1B");
    EXPECT_EQ(client.ReadUntil("OK\r\n"), "\r\nOK\r\n");
    EXPECT_EQ(simulator->SentMessages(), std::vector<std::string>{pdu});
}

TEST(SimulatedMessages, AnnouncesADeliveryAndStopsReceivingWhenFull) {
    auto simulator = Started(Dialect::HuaweiE, {{"ME", kHello}}, 2);
    PortClient client(simulator->PortPath());
    client.Ask("ATE0");
    simulator->DeliverMessage("ME", kVodafone);
    EXPECT_EQ(client.ReadUntil("\r\n+CMTI: \"ME\",1\r\n"), "\r\n+CMTI: \"ME\",1\r\n");
    // Two places, both taken: this delivery must be neither announced nor stored.
    simulator->DeliverMessage("ME", kVodafone);
    EXPECT_EQ(client.ReadFor(300), "");
    EXPECT_EQ(client.Ask("AT+CPMS=\"ME\""), "\r\n+CPMS: 2,2,0,2,0,2\r\n\r\nOK\r\n");
}

TEST(SimulatedUssd, HuaweiPacksBothWays) {
    auto simulator = Started(Dialect::HuaweiE);
    PortClient client(simulator->PortPath());
    client.Ask("ATE0");
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"AA180C3602\",15"), "\r\nOK\r\n");
    // The answer arrives after the OK, and only its opening is compared: 0 says that the network
    // expects no reply.
    const std::string answer = client.ReadUntil(",15\r\n");
    EXPECT_TRUE(answer.starts_with("\r\n+CUSD: 0,\"C2")) << answer;
    // Plain text is refused by a stick that packs.
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"*100#\",15"), "\r\nERROR\r\n");
}

TEST(SimulatedUssd, ZteTakesPlainTextAndKeepsAMenuOpen) {
    auto simulator = Started(Dialect::Zte);
    PortClient client(simulator->PortPath());
    client.Ask("ATE0");
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"AA180C3602\",15"), "\r\nERROR\r\n");
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"*101#\",15"), "\r\nOK\r\n");
    // The menu holds OK and ERROR at the start of lines, which a reader must not take for final
    // results. The 1 keeps the session open for a reply.
    EXPECT_EQ(client.ReadUntil("\",15\r\n"),
              "\r\n+CUSD: 1,\"Bundles:\r\n1. 1 GB for 2 EUR\r\nOK\r\nERROR in your choice? Reply 9\",15\r\n");
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"1\",15"), "\r\nOK\r\n");
    EXPECT_EQ(client.ReadUntil("\",15\r\n"), "\r\n+CUSD: 0,\"1 GB BOOKED. OK\",15\r\n");
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"*999#\",15"), "\r\nOK\r\n");
    EXPECT_EQ(client.ReadUntil("+CUSD: 4\r\n"), "\r\n+CUSD: 4\r\n");
    simulator->SetUssdSilent(true);
    EXPECT_EQ(client.Ask("AT+CUSD=1,\"*100#\",15"), "\r\nOK\r\n");
    // 300 ms is six times the answer delay, long enough to show that none comes.
    EXPECT_EQ(client.ReadFor(300), "");
}

}  // namespace
}  // namespace modemsim
