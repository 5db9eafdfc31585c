// USSD and message commands through a driver to a simulated stick that answers slowly: they go out
// one at a time among the driver's own, USSD texts holding OK and ERROR arrive whole, and a
// message's PDU goes out on the stick's prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/UssdAnswer.h"
#include "messages/UssdText.h"
#include "modem/HuaweiModem.h"
#include "modem/ZTEModem.h"
#include "support/DriverTestSupport.h"
#include "support/MessageLinesRecorder.h"
#include "support/SimulatorSupport.h"

namespace {

using testing::Contains;
using testing::IsSupersetOf;

constexpr int kMessageSessionTimeoutMs = 10000;
constexpr const char* kSubmit = "0011000D91947116325476F80000AA0AE8329BFD4697D9EC37";
constexpr const char* kHello = "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";

// A driver whose link's waits a test sets, and that is closed before the recorder it reports to goes.
template <class Base>
class CMessageDriver : public Base {
public:
    CMessageDriver(std::wstring port, IMessageLines& sink) : Base(std::move(port)) {
        this->SetMessageLines(&sink);
    }
    ~CMessageDriver() override { this->Close(); }
    void SetWaits(const AnswerWaits& waits) { this->m_serial.SetAnswerWaits(waits); }
};

modemsim::Options SlowStick(modemsim::Dialect dialect) {
    modemsim::Options options;
    options.dialect = dialect;
    options.answerDelayMs = 120;
    options.unsolicitedIntervalMs = 0;
    options.storedMessages = {{"SM", kHello}};
    return options;
}

class MessageSession : public DriverTest {
protected:
    bool PumpUntilEvent(const std::string& event) {
        return m_owner.PumpUntil([&] { return testing::Value(m_sink.Events(), Contains(event)); },
                                 kMessageSessionTimeoutMs);
    }

    RecordingOwner m_owner;
    CMessageLinesRecorder m_sink;
};

TEST_F(MessageSession, CommandsGoOneAtATimeAndUssdTextsArriveWhole) {
    auto stick = StartStick(SlowStick(modemsim::Dialect::Zte));
    CMessageDriver<CZTEModem> driver(PortOf(*stick), m_sink);
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    driver.SendCommand(UssdRequestCommand(L"*101#", UssdForm::Plain));
    driver.SendCommand("AT+CMGF=0\r\n");
    driver.SendCommand("AT+CPMS=\"SM\",\"SM\",\"SM\"\r\n");
    driver.SendCommand("AT+CMGL=4\r\n");
    ASSERT_TRUE(PumpUntilEvent("final AT+CMGL=4 ok OK"));
    ASSERT_TRUE(m_owner.PumpUntil([&] { return !m_sink.Of("ussd").empty(); }, kMessageSessionTimeoutMs));

    EXPECT_EQ(stick->EarlyCommands(), 0U);
    // The driver's script and the monitor's polls among them, every command answered in turn.
    EXPECT_THAT(m_sink.Of("final"),
                IsSupersetOf({"final ATZ ok OK", "final AT+ZPAS? ok OK", "final AT+CUSD=1,\"*101#\",15 ok OK",
                              "final AT+CMGF=0 ok OK", "final AT+CPMS=\"SM\",\"SM\",\"SM\" ok OK"}));
    EXPECT_THAT(m_sink.Events(), Contains(std::string("listed 0 ") + kHello));
    const std::vector<std::string> ussd = m_sink.Of("ussd");
    ASSERT_EQ(ussd.size(), 1U);
    const std::optional<UssdAnswer> answer = ParseUssdAnswer(ussd[0]);
    ASSERT_TRUE(answer && answer->text);
    EXPECT_EQ(answer->state, kUssdFurtherAction);
    EXPECT_EQ(DecodeUssdText(*answer->text, answer->dcs, UssdForm::Plain, "IRA"),
              L"Bundles:\n1. 1 GB for 2 EUR\nOK\nERROR in your choice? Reply 9");
}

TEST_F(MessageSession, HuaweiAnswersInPackedHexadecimal) {
    auto stick = StartStick(SlowStick(modemsim::Dialect::HuaweiE));
    CMessageDriver<CHuaweiModem> driver(PortOf(*stick), m_sink);
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    driver.SendCommand(UssdRequestCommand(L"*100#", UssdForm::Packed));
    ASSERT_TRUE(m_owner.PumpUntil([&] { return !m_sink.Of("ussd").empty(); }, kMessageSessionTimeoutMs));
    const std::optional<UssdAnswer> answer = ParseUssdAnswer(m_sink.Of("ussd")[0]);
    ASSERT_TRUE(answer && answer->text);
    EXPECT_EQ(DecodeUssdText(*answer->text, answer->dcs, UssdForm::Packed, "IRA"),
              L"Balance: 5.00 EUR. Bundle BOOKED until 31.12.");
    EXPECT_EQ(stick->EarlyCommands(), 0U);
}

TEST_F(MessageSession, AMessageGoesOutOnThePrompt) {
    auto stick = StartStick(SlowStick(modemsim::Dialect::HuaweiE));
    CMessageDriver<CHuaweiModem> driver(PortOf(*stick), m_sink);
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    driver.SendCommand("AT+CMGF=0\r\n");
    driver.SendPromptedCommand("AT+CMGS=24\r", std::string(kSubmit) + "\x1A");
    driver.SendCommand("AT+CSCA?\r\n");
    ASSERT_TRUE(PumpUntilEvent("final AT+CSCA? ok OK"));
    EXPECT_EQ(stick->SentMessages(), std::vector<std::string>{kSubmit});
    EXPECT_THAT(m_sink.Events(), IsSupersetOf({"answer +CMGS: 0", "final AT+CMGS=24 ok OK"}));
    EXPECT_EQ(stick->EarlyCommands(), 0U);
}

// Refused without a prompt (text mode), the command is over: the next goes out at once rather than
// after the prompt's bound, here far longer than the test waits.
TEST_F(MessageSession, ARefusalInsteadOfThePromptEndsTheExchange) {
    auto stick = StartStick(SlowStick(modemsim::Dialect::HuaweiE));
    CMessageDriver<CHuaweiModem> driver(PortOf(*stick), m_sink);
    driver.SetWaits({120000, 30000, 600000});
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    driver.SendCommand("AT+CMGF=1\r\n");
    driver.SendPromptedCommand("AT+CMGS=24\r", std::string(kSubmit) + "\x1A");
    driver.SendCommand("AT+CSCA?\r\n");
    ASSERT_TRUE(PumpUntilEvent("final AT+CSCA? ok OK"));
    EXPECT_THAT(m_sink.Events(), Contains("final AT+CMGS=24 failed ERROR"));
    EXPECT_TRUE(stick->SentMessages().empty());
}

// A stick that never shows its prompt is told ESC, and the warning is logged. A monitor poll that
// the silent stick leaves unanswered ahead of it is given up quickly too.
TEST_F(MessageSession, NoPromptInTimeCancelsWithEscape) {
    auto stick = StartStick(SlowStick(modemsim::Dialect::Zte));
    CMessageDriver<CZTEModem> driver(PortOf(*stick), m_sink);
    driver.SetWaits({120000, 1000, 200});
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    ASSERT_TRUE(PumpUntilEvent("final AT+CPIN? ok OK"));
    stick->SetSilent(true);
    driver.SendPromptedCommand("AT+CMGS=24\r", std::string(kSubmit) + "\x1A");
    ASSERT_TRUE(m_owner.PumpUntil([&] { return LogText().find("No prompt") != std::string::npos; },
                                  kMessageSessionTimeoutMs));
    EXPECT_THAT(LogText(), testing::HasSubstr("Warning : No prompt from the modem to AT+CMGS=24\n"));
    EXPECT_TRUE(stick->SentMessages().empty());
}

}  // namespace
