// The probe modem: what it keeps of the identity lines, and the probe against each simulated stick.
#include "modem/DummyModem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/DriverTestSupport.h"
#include "support/SimulatorSupport.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One row: the lines are fed in order, and the two texts are what must be left after the last of
// them. A text expected as empty means no line set it.
struct IdentityCase {
    const char* name;
    std::vector<std::string> lines;
    std::wstring manufacturer;
    std::wstring model;
};

class ProbeLines : public testing::TestWithParam<IdentityCase> {};

TEST_P(ProbeLines, KeepTheReportedManufacturerAndModel) {
    // No stick stands behind this port name: the lines go straight to ParseLine, without a link or
    // a reader thread.
    CDummyModem probe(L"ttyUSB2");
    for (const std::string& line : GetParam().lines) {
        probe.ParseLine(line.c_str());
    }
    // A null line must be taken without a crash, and since the expectations come after it, it must
    // also leave the kept texts as they were.
    probe.ParseLine(nullptr);
    EXPECT_EQ(probe.GetManufacturer(), GetParam().manufacturer);
    EXPECT_EQ(probe.GetModel(), GetParam().model);
}

// Expected texts keep the blank after the colon, so "Model: E171" gives " E171". In the EC169 row
// the value has a second colon and only what follows that one is kept, with no blank before it. A
// comma ends the value, which cuts ",Ltd." off. A line with an empty value leaves the earlier text
// standing, while a later line with a value replaces it.
const IdentityCase kIdentities[] = {
    {"E171_ati",
     {"ATI", "Manufacturer: huawei", "Model: E171", "Revision: 11.126.85.01.143", "IMEI: 356356045386477",
      "+GCAP: +CGSM,+DS,+ES", "OK"},
     L" huawei",
     L" E171"},
    {"MF190_ati",
     {"ati", "Manufacturer: ZTE CORPORATION", "Model: MF190", "OK"},
     L" ZTE CORPORATION",
     L" MF190"},
    {"EC169_command_name_in_value",
     {"Manufacturer: +GMI:HUAWEI INCORPORATED", "Model: EC169"},
     L"HUAWEI INCORPORATED",
     L" EC169"},
    {"E3372h_value_cut_at_comma",
     {"Manufacturer: Huawei Technologies Co.,Ltd.", "Model: E3372h-320"},
     L" Huawei Technologies Co.",
     L" E3372h-320"},
    {"name_containing_ok_is_kept", {"Manufacturer: OKTEL", "Model: BOOK"}, L" OKTEL", L" BOOK"},
    {"later_line_replaces",
     {"Manufacturer: huawei", "Manufacturer: ZTE INCORPORATED"},
     L" ZTE INCORPORATED",
     L""},
    {"line_without_value_keeps_the_last",
     {"Manufacturer: huawei", "Manufacturer:", "Model: E220", "Model:"},
     L" huawei",
     L" E220"},
    {"utf8_value", {"Manufacturer: Telef\xC3\xB3nica"}, L" Telef\u00F3nica", L""},
    {"other_lines_ignored", {"^RSSI:14", "+CSQ: 3,99", "ERROR", "+CME ERROR: SIM busy"}, L"", L""},
};

INSTANTIATE_TEST_SUITE_P(Sticks, ProbeLines, testing::ValuesIn(kIdentities),
                         [](const testing::TestParamInfo<IdentityCase>& info) { return info.param.name; });

struct ProbeCase {
    const char* name;
    modemsim::Dialect dialect;
    std::wstring manufacturer;
    std::wstring model;
};

class ProbeStick : public DriverTest, public testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeStick, GetsManufacturerAndModelWithinItsWait) {
    auto stick = StartStick(GetParam().dialect);
    CDummyModem probe(PortOf(*stick));
    // Probe blocks until the answer is in or its wait is over, so both texts can be read as soon
    // as it returns.
    EXPECT_EQ(probe.Probe(), 1);
    const std::wstring manufacturer = probe.GetManufacturer();
    const std::wstring model = probe.GetModel();
    probe.Close();
    EXPECT_EQ(manufacturer, GetParam().manufacturer);
    EXPECT_EQ(model, GetParam().model);
    // ElementsAre matches the whole list: the reset comes first, the identity query second, and a
    // repeated or extra command fails the test.
    EXPECT_THAT(stick->ReceivedCommands(), ElementsAre("ATZ", "ATI"));
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, ProbeStick,
    testing::Values(ProbeCase{"HuaweiE", modemsim::Dialect::HuaweiE, L" huawei", L" E1552"},
                    ProbeCase{"HuaweiEC169", modemsim::Dialect::HuaweiEC169, L"HUAWEI INCORPORATED",
                              L" EC169"},
                    ProbeCase{"Zte", modemsim::Dialect::Zte, L" ZTE CORPORATION", L" MF190"}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

class Probe : public DriverTest {};

TEST_F(Probe, AnErrorAnswerToTheResetStillLetsIdentityFollow) {
    auto stick = StartStick(modemsim::Dialect::Zte);
    // Silenced before the probe opens the port, so that the simulator cannot answer the reset
    // itself and the ERROR below is the only reply to it.
    stick->SetSilent(true);
    // Probe blocks this thread, so a second one has to play the stick. Its wait is bounded at 1500
    // ms, so the join below cannot hang if no reset arrives.
    std::thread answer([&stick] {
        if (stick->WaitForCommands(1, 1500)) {
            stick->SendRaw("\r\nERROR\r\n");
        }
        stick->SetSilent(false);
    });
    CDummyModem probe(PortOf(*stick));
    EXPECT_EQ(probe.Probe(), 1);
    // Checks before this join are EXPECT, not ASSERT: an early return would destroy a thread still
    // joinable, which ends the process.
    answer.join();
    EXPECT_EQ(probe.GetManufacturer(), L" ZTE CORPORATION");
    probe.Close();
    EXPECT_THAT(stick->ReceivedCommands(), ElementsAre("ATZ", "ATI"));
}

// The probe ends early only on ATI's final result with both texts in: identity lines that come one
// by one, or without a final result, are all kept.
TEST_F(Probe, KeepsIdentityLinesThatComeBeforeATIsFinalResultOrWithoutOne) {
    // With a final result the probe may end early. Without one it has to return 1 and keep both
    // texts all the same.
    for (const bool finalResult : {true, false}) {
        SCOPED_TRACE(finalResult ? "with OK" : "without OK");
        auto stick = StartStick(modemsim::Dialect::HuaweiE);
        stick->SetSilent(true);
        std::thread answer([&stick, finalResult] {
            if (stick->WaitForCommands(1, 1500)) {
                stick->SendRaw("\r\nOK\r\n");
            }
            if (stick->WaitForCommands(2, 1500)) {
                stick->SendRaw("\r\nManufacturer: huawei\r\n");
                // The gap leaves the manufacturer alone for 300 ms: a probe that stopped at the
                // first identity text would return with an empty model.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                stick->SendRaw(finalResult ? "Model: E1552\r\n\r\nOK\r\n" : "Model: E1552\r\n");
            }
        });
        CDummyModem probe(PortOf(*stick));
        EXPECT_EQ(probe.Probe(), 1);
        answer.join();
        EXPECT_EQ(probe.GetManufacturer(), L" huawei");
        EXPECT_EQ(probe.GetModel(), L" E1552");
        probe.Close();
    }
}

// A port that cannot be opened shows in the return value, 0 instead of 1, and in the log. Close
// must still be allowed afterwards.
TEST_F(Probe, AnUnopenablePortLogsTheErrorAndLeavesBothEmpty) {
    CDummyModem probe(L"/nonexistent/ttyUSB7");
    EXPECT_EQ(probe.Probe(), 0);
    probe.Close();
    EXPECT_EQ(probe.GetManufacturer(), L"");
    EXPECT_EQ(probe.GetModel(), L"");
    EXPECT_THAT(LogText(), HasSubstr("Error : Failed to Open Port : /nonexistent/ttyUSB7\n"));
}

TEST_F(Probe, InitializeOpensThePortAndQueuesNothing) {
    auto stick = StartStick(modemsim::Dialect::HuaweiE);
    RecordingOwner owner;
    CDummyModem probe(PortOf(*stick));
    EXPECT_EQ(probe.Initialize(owner.Owner()), 1);
    // ATZ and ATI belong to Probe, not to Initialize: 200 ms pass without a command reaching the
    // stick.
    EXPECT_FALSE(stick->WaitForCommands(1, 200));
    probe.Close();
    EXPECT_THAT(LogText(), HasSubstr("Info : Dummy Modem Initialize modem\n"));
}

}  // namespace
