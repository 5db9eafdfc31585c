// A SIM that wants its PIN, over a simulated stick on a pseudo-terminal: what the driver tells the
// window, what it sends the stick, and what it refuses to send.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modem/DriverTables.h"
#include "support/DriverFactory.h"
#include "support/DriverTestSupport.h"
#include "support/SerialProbe.h"
#include "support/SimulatorSupport.h"

namespace {

using modemsim::Dialect;
using modemsim::WrongPinAnswer;
using testing::ElementsAreArray;

// Long enough for the start-up script twice at 9600 baud on a loaded machine.
constexpr int kTimeoutMs = 15000;

// The ZTE driver asks the network state every second, in among everything else.
const std::string kZtePoll = "AT+ZPAS?";

// The driver on the stick, with its link's queue in view.
class QueueView {
public:
    virtual ~QueueView() = default;
    virtual std::vector<std::string> Queue() const = 0;
};

template <class Base>
class CViewedDriver : public Base, public QueueView {
public:
    using Base::Base;
    ~CViewedDriver() override { this->Close(); }
    std::vector<std::string> Queue() const override { return SerialProbe::Queue(this->m_serial); }
};

std::unique_ptr<CModem> MakeViewed(Driver driver, std::wstring port) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return std::make_unique<CViewedDriver<CHuaweiCDMAModem>>(std::move(port));
        case Driver::Zte:
            return std::make_unique<CViewedDriver<CZTEModem>>(std::move(port));
        case Driver::Huawei:
            break;
    }
    return std::make_unique<CViewedDriver<CHuaweiModem>>(std::move(port));
}

const DriverProfile& ProfileOf(Driver driver) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return kHuaweiCdmaDriver;
        case Driver::Zte:
            return kZteDriver;
        case Driver::Huawei:
            break;
    }
    return kHuaweiDriver;
}

// The commands as the stick receives them: without their line end, and without the polls.
std::vector<std::string> Received(std::vector<std::string> commands) {
    commands.erase(std::remove(commands.begin(), commands.end(), kZtePoll), commands.end());
    return commands;
}

std::vector<std::string> Script(Driver driver) {
    std::vector<std::string> script;
    for (const std::string_view command : ProfileOf(driver).script) {
        script.emplace_back(command.substr(0, command.find('\r')));
    }
    return script;
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct SimCase {
    const char* name;
    Driver driver;
    Dialect dialect;
    std::string simPin;                 // empty: no PIN asked
    WrongPinAnswer wrongPin;            // how the stick refuses a PIN
    std::vector<std::wstring> typed;    // the user's answer to each PIN request, in turn
    std::vector<std::string> requests;  // what the window is told, in order
    std::vector<std::string> sent;      // what the stick receives after the first start-up script
    std::string operatorItem;           // seen by the window once the stick has registered
    bool registers;
};

const std::vector<std::string> kHuaweiScript = Script(Driver::Huawei);
const std::vector<std::string> kCdmaScript = Script(Driver::HuaweiCdma);
const std::vector<std::string> kZteScript = Received(Script(Driver::Zte));
// What a driver asks once the SIM is ready.
const std::vector<std::string> kSimIdentity = {"AT+CIMI", "AT+CRSM=176,28589,0,0,4"};

const SimCase kCases[] = {
    {"HuaweiReady",
     Driver::Huawei,
     Dialect::HuaweiE,
     "",
     WrongPinAnswer::Error,
     {},
     {},
     kSimIdentity,
     "MS_OPERATOR [\"vodafone ES\"]",
     true},
    {"HuaweiRightPin",
     Driver::Huawei,
     Dialect::HuaweiE,
     "1234",
     WrongPinAnswer::Error,
     {L"1234"},
     {"pin 3"},
     Join({{"AT^CPIN?", "AT+CPIN=\"1234\""}, kHuaweiScript, kSimIdentity}),
     "MS_OPERATOR [\"vodafone ES\"]",
     true},
    {"HuaweiWrongPin",
     Driver::Huawei,
     Dialect::HuaweiE,
     "1234",
     WrongPinAnswer::Error,
     {L"0000"},
     {"pin 3", "wrong 2"},
     {"AT^CPIN?", "AT+CPIN=\"0000\"", "AT+CPIN?", "AT^CPIN?"},
     "MS_OPERATOR [\"vodafone ES\"]",
     false},
    {"Ec169WrongThenRightPin",
     Driver::HuaweiCdma,
     Dialect::HuaweiEC169,
     "4321",
     WrongPinAnswer::CmeError,
     {L"0000", L"4321"},
     {"pin 3", "wrong 2"},
     Join({{"AT^CPIN?", "AT+CPIN=\"0000\"", "AT+CPIN?", "AT^CPIN?", "AT+CPIN=\"4321\""},
           kCdmaScript,
           kSimIdentity}),
     "MS_OPERATOR [\"Intertelecom\"]",
     true},
    {"ZteRightPin",
     Driver::Zte,
     Dialect::Zte,
     "87654321",
     WrongPinAnswer::Error,
     {L"87654321"},
     {"pin 3"},
     Join({{"AT+ZPINPUK=?", "AT+CPIN=\"87654321\""}, kZteScript, kSimIdentity}),
     "MS_OPERATOR [\"3 IRL\"]",
     true},
    {"ZteWrongPinAsCmeError",
     Driver::Zte,
     Dialect::Zte,
     "1234",
     WrongPinAnswer::CmeError,
     {L"9999"},
     {"pin 3", "wrong 2"},
     {"AT+ZPINPUK=?", "AT+CPIN=\"9999\"", "AT+CPIN?", "AT+ZPINPUK=?"},
     "MS_OPERATOR [\"3 IRL\"]",
     false},
    {"HuaweiThreeWrongPinsBlockTheSim",
     Driver::Huawei,
     Dialect::HuaweiE,
     "1234",
     WrongPinAnswer::Error,
     {L"0000", L"1111", L"2222"},
     {"pin 3", "wrong 2", "wrong 1", "puk -1"},
     {"AT^CPIN?", "AT+CPIN=\"0000\"", "AT+CPIN?", "AT^CPIN?", "AT+CPIN=\"1111\"", "AT+CPIN?", "AT^CPIN?",
      "AT+CPIN=\"2222\"", "AT+CPIN?"},
     "MS_OPERATOR [\"vodafone ES\"]",
     false},
};

class SimPin : public DriverTest, public testing::WithParamInterface<SimCase> {
protected:
    std::unique_ptr<modemsim::Simulator> Start(const SimCase& row) {
        modemsim::Options options;
        options.dialect = row.dialect;
        options.unsolicitedIntervalMs = 0;
        options.simPin = row.simPin;
        options.wrongPinAnswer = row.wrongPin;
        return StartStick(options);
    }

    // Whether the driver has nothing left to send but polls.
    static bool Drained(const CModem& driver) {
        const std::vector<std::string> queue = dynamic_cast<const QueueView&>(driver).Queue();
        return std::all_of(queue.begin(), queue.end(),
                           [](const std::string& c) { return c == kZtePoll + "\r\n"; });
    }

    // Answers each PIN request with the next typed PIN until the stick has received `count` commands,
    // the driver has had all their answers, and the window has been told `requests` things.
    void Serve(const std::vector<std::wstring>& typed, const modemsim::Simulator& stick, CModem& driver,
               std::size_t count, std::size_t requests) {
        std::size_t answered = 0;
        const bool settled = m_owner.PumpUntil(
            [&] {
                const std::vector<std::string>& told = m_owner.SimRequests();
                if (answered < told.size() && answered < typed.size()) {
                    EXPECT_EQ(driver.EnterPin(typed[answered]), PinEntry::Queued) << told[answered];
                    ++answered;
                }
                return Received(stick.ReceivedCommands()).size() >= count && Drained(driver) &&
                       told.size() >= requests;
            },
            kTimeoutMs);
        EXPECT_TRUE(settled);
    }

    RecordingOwner m_owner;
};

TEST_P(SimPin, TellsTheWindowAndSendsWhatTheSimWants) {
    const SimCase& row = GetParam();
    auto stick = Start(row);
    auto driver = MakeViewed(row.driver, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    const std::vector<std::string> script = Received(Script(row.driver));
    Serve(row.typed, *stick, *driver, script.size() + row.sent.size(), row.requests.size());
    EXPECT_EQ(m_owner.Has(row.operatorItem), row.registers);
    driver.reset();

    EXPECT_THAT(m_owner.SimRequests(), ElementsAreArray(row.requests));
    EXPECT_THAT(Received(stick->ReceivedCommands()), ElementsAreArray(Join({script, row.sent})));
    const std::string log = LogText();
    EXPECT_EQ(log.find("CPIN=\""), std::string::npos) << "a PIN in the log:\n" << log;
    const bool accepted = row.registers && !row.typed.empty();
    EXPECT_EQ(log.find("Info : SIM PIN accepted\n") != std::string::npos, accepted) << log;
}

INSTANTIATE_TEST_SUITE_P(Sticks, SimPin, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SimCase>& info) { return info.param.name; });

class PinRefusal : public SimPin {};

TEST_F(PinRefusal, APinThatIsNotFourToEightDigitsIsNeverSent) {
    const SimCase& row = kCases[1];
    auto stick = Start(row);
    auto driver = MakeViewed(row.driver, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    ASSERT_TRUE(m_owner.PumpUntil([&] { return !m_owner.SimRequests().empty(); }, kTimeoutMs));
    for (const wchar_t* pin :
         {L"12\"4", L"1234\"\r\nATD*99#", L"1234\r", L"12a4", L"123", L"123456789", L""}) {
        EXPECT_EQ(driver->EnterPin(pin), PinEntry::Invalid);
        // EnterPin queues what it sends before it returns.
        EXPECT_TRUE(Drained(*driver));
    }
    EXPECT_STREQ(PinEntryText(PinEntry::Invalid), L"The PIN must be 4 to 8 digits.");
    EXPECT_EQ(driver->EnterPin(L"1234"), PinEntry::Queued);
    // The first is on its way: a second would cost an attempt if the first was wrong.
    EXPECT_EQ(driver->EnterPin(L"1234"), PinEntry::NotWanted);
    const std::vector<std::string> expected = Join({Script(row.driver), row.sent});
    Serve({}, *stick, *driver, expected.size(), 1);
    driver.reset();
    EXPECT_THAT(stick->ReceivedCommands(), ElementsAreArray(expected));
}

TEST_F(PinRefusal, APinNobodyAskedForIsNeverSent) {
    const SimCase& row = kCases[0];
    auto stick = Start(row);
    auto driver = MakeViewed(row.driver, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    EXPECT_EQ(driver->EnterPin(L"1234"), PinEntry::NotWanted);
    Serve({}, *stick, *driver, Script(row.driver).size(), 0);
    EXPECT_EQ(driver->EnterPin(L"1234"), PinEntry::NotWanted);
    EXPECT_TRUE(Drained(*driver));
    EXPECT_STREQ(PinEntryText(PinEntry::NotWanted), L"The SIM card is not waiting for a PIN.");
}

// The SIM's network is asked only once its PIN is in, and the IMSI reaches the driver's caller but
// never the log.
TEST_F(PinRefusal, TheImsiComesOnceTheSimIsReadyAndIsNeverLogged) {
    const SimCase& row = kCases[1];
    auto stick = Start(row);
    auto driver = MakeViewed(row.driver, PortOf(*stick));
    ASSERT_EQ(driver->Initialize(m_owner.Owner()), 1);
    ASSERT_TRUE(m_owner.PumpUntil([&] { return !m_owner.SimRequests().empty(); }, kTimeoutMs));
    EXPECT_EQ(driver->GetSimIdentity().imsi, "");
    Serve(row.typed, *stick, *driver, Script(row.driver).size() + row.sent.size(), 1);
    const SimIdentity identity = driver->GetSimIdentity();
    driver.reset();
    EXPECT_EQ(identity.imsi, "214011234567890");  // the simulated E1552's
    EXPECT_EQ(identity.mncLength, 0);             // it does not answer the EF_AD read
    EXPECT_EQ(LogText().find("214011234567890"), std::string::npos) << LogText();
}

// What the log says of a SIM notice, and the command a typed PIN goes out in.
TEST(SimNotice, IsLoggedWithTheAttemptsLeftWhereKnown) {
    const struct {
        SimNotice notice;
        const wchar_t* line;
    } rows[] = {
        {{SIM_PIN, 3}, L"Info : The SIM card wants its PIN, 3 attempts left\n"},
        {{SIM_PIN, -1}, L"Info : The SIM card wants its PIN\n"},
        {{SIM_WRONG_PIN, 1}, L"Error : Wrong SIM PIN, 1 attempt left\n"},
        {{SIM_WRONG_PIN, -1}, L"Error : Wrong SIM PIN\n"},
        {{SIM_PUK, -1}, L"Error : The SIM card is blocked and wants its PUK\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SimNoticeLog(row.notice), row.line);
    }
}

TEST(Pin, GoesOutQuotedAndEnded) {
    EXPECT_EQ(PinCommand(L"1234"), "AT+CPIN=\"1234\"\r\n");
    EXPECT_EQ(PinCommand(L"87654321"), "AT+CPIN=\"87654321\"\r\n");
}

}  // namespace
