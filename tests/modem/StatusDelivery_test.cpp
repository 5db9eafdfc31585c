// A driver's notifications on their way to the owner window, line by line, and what Initialize
// logs when it cannot start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/DriverFactory.h"
#include "support/DriverTestSupport.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A driver whose port did not open still has its owner (stored before the port is tried), so its
// parser can be driven here, line by line on this thread.
class DriverOnClosedPort : public DriverTest, public testing::WithParamInterface<Driver> {
protected:
    // Feeds the lines to a fresh driver and returns what its owner received. The owner is declared
    // first, so it outlives the driver that reports to it.
    std::vector<std::string> Parse(const std::vector<std::string>& lines) {
        RecordingOwner owner;
        auto driver = MakeDriver(GetParam(), L"/nonexistent/ttyUSB9");
        EXPECT_EQ(driver->Initialize(owner.Owner()), 0);
        for (const std::string& line : lines) {
            driver->ParseLine(line.c_str());
            // A posted message waits in the queue while a sent one is delivered at once. Pumping
            // after each line keeps the deliveries in line order.
            owner.Pump();
        }
        // A null line must add nothing: the callers compare the whole list, so an extra delivery
        // would fail them.
        driver->ParseLine(nullptr);
        owner.Pump();
        driver.reset();
        return owner.Deliveries();
    }
};

TEST_P(DriverOnClosedPort, LogsTheOpenErrorAndReturnsZero) {
    RecordingOwner owner;
    auto driver = MakeDriver(GetParam(), L"/nonexistent/ttyUSB9");
    EXPECT_EQ(driver->Initialize(owner.Owner()), 0);
    driver.reset();
    const std::string start =
        GetParam() == Driver::Zte ? "Info : Initialize ZTE modem\n" : "Info : Initialize Huawei modem\n";
    // Both lines are matched as one string, so nothing may be logged between them.
    EXPECT_THAT(LogText(), HasSubstr(start + "Error : Failed to Open Port : /nonexistent/ttyUSB9\n"));
}

TEST_P(DriverOnClosedPort, WithoutPhonebookReturnsZeroAndLeavesThePortAlone) {
    tovisk::ras::sim::SetEntries({});
    RecordingOwner owner;
    auto driver = MakeDriver(GetParam(), L"/nonexistent/ttyUSB9");
    EXPECT_EQ(driver->Initialize(owner.Owner()), 0);
    driver.reset();
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("Error : Failed to Initialize RAS\n"));
    // The test above shows that a failed open is logged, so its absence here means the port was
    // not tried.
    EXPECT_THAT(log, testing::Not(HasSubstr("Failed to Open Port")));
}

TEST_P(DriverOnClosedPort, DeliversEachLinesNotificationsInOrder) {
    // Five lines give three deliveries: the plain OK and the echoed command give none. The signal
    // is the field before the comma, the operator keeps its quotes and the model keeps the space
    // after the colon.
    EXPECT_THAT(Parse({"+CSQ: 17,99", "+COPS: 0,0,\"elisa\",2", "OK", "AT+CSQ", "Model: E1552"}),
                ElementsAre("posted MS_SIGNAL 17", "sent MS_OPERATOR [\"elisa\"]", "sent MS_MODEL [ E1552]"));
}

TEST_P(DriverOnClosedPort, SendsModePreferenceBeforeBandPreference) {
    // Each driver gets both makers' lines, ^SYSCFG from Huawei and +ZSNT from ZTE. ElementsAre
    // allows no extras, so a driver that reported a mode for both would fail.
    const std::vector<std::string> got = Parse({"^SYSCFG:2,2,3FFFFFFF,1,2", "+ZSNT:0,0,2"});
    if (GetParam() == Driver::Zte) {
        EXPECT_THAT(got, ElementsAre("sent MS_MODE_PREF 3"));
    } else {
        EXPECT_THAT(got, ElementsAre("sent MS_MODE_PREF 3", "sent MS_BAND_PREF 6"));
    }
}

TEST_P(DriverOnClosedPort, PostsFlowReportFieldsInReportOrder) {
    // The fields are hexadecimal: 240E is 9230, 2E5C is 11868 and A8C8 is 43208. The last two
    // fields lead to no notification, and the CDMA driver reports nothing for this line.
    const std::vector<std::string> got =
        Parse({"^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,0003E800"});
    if (GetParam() == Driver::HuaweiCdma) {
        EXPECT_THAT(got, ElementsAre());
    } else {
        EXPECT_THAT(got, ElementsAre("posted MS_DURATION 9230", "posted MS_UPLOAD_RATE 0",
                                     "posted MS_DOWNLOAD_RATE 0", "posted MS_UPLOADED 11868",
                                     "posted MS_DOWNLOADED 43208"));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverOnClosedPort,
                         testing::Values(Driver::Huawei, Driver::HuaweiCdma, Driver::Zte),
                         [](const testing::TestParamInfo<Driver>& info) { return DriverName(info.param); });

}  // namespace
