/*
 * Checks the lines a stick sends unasked: signal and network reports, and the traffic report of a
 * data call. Each call of Next on the unsolicited reports stands for one period and returns what
 * falls due, moving the signal level in the ModemState it is given. NetworkChange instead
 * describes the state as it is now, so the tests set the state first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "modemsim/FlowReport.h"
#include "modemsim/Unsolicited.h"

namespace modemsim {
namespace {

using Reports = std::vector<std::string>;

TEST(UnsolicitedReports, HuaweiSendsSignalEachPeriodAndTheRarerReportsNowAndThen) {
    ModemState state;
    UnsolicitedReports reports(ProfileFor(Dialect::HuaweiE));
    EXPECT_EQ(reports.Next(state), Reports{"^RSSI:18"});
    // +CSQ answers the level the last report gave.
    EXPECT_EQ(state.rssi, 18);
    EXPECT_EQ(reports.Next(state), Reports{"^RSSI:19"});
    EXPECT_EQ(reports.Next(state), Reports{"^RSSI:18"});
    EXPECT_EQ(reports.Next(state), (Reports{"^RSSI:17", "^MODE:5,4"}));
    EXPECT_EQ(reports.Next(state), (Reports{"^RSSI:16", "^SRVST:2"}));
    // Reports six to nine are skipped, as the rarest one comes with the tenth.
    for (int i = 0; i < 4; ++i) {
        reports.Next(state);
    }
    // ^BOOT carries the last eight digits of the IMEI, as E1552 and E171 firmware do.
    EXPECT_EQ(reports.Next(state), (Reports{"^RSSI:19", "^SRVST:2", "^BOOT:31864565,0,0,0,87"}));
}

TEST(UnsolicitedReports, ModeFollowsNetworkAndDataCall) {
    ModemState state;
    UnsolicitedReports reports(ProfileFor(Dialect::HuaweiEC169));
    state.systemConfig.mode = 13;
    EXPECT_EQ(reports.NetworkChange(state), (Reports{"^SRVST: 2", "^MODE: 3,3"}));
    state.systemConfig.mode = 14;
    // With a call up the second number is 5. The idle HuaweiE stick above gave 5,4.
    state.dataCall = true;
    EXPECT_EQ(reports.NetworkChange(state), (Reports{"^SRVST: 2", "^MODE: 5,5"}));
}

TEST(UnsolicitedReports, ZteSendsItsOwnNetworkStateReportsAndNoHuaweiOnes) {
    ModemState state;
    UnsolicitedReports reports(ProfileFor(Dialect::Zte));
    std::vector<std::string> all;
    // Ten periods give only three reports, so Next often returns nothing for this dialect.
    for (int i = 0; i < 10; ++i) {
        for (const std::string& report : reports.Next(state)) {
            all.push_back(report);
        }
    }
    EXPECT_EQ(all, (Reports{"+ZPASR: \"UMTS\"", "+ZPASR: \"UMTS\"", "+ZUSIMR:2"}));
    state.zteSelection.mode = 1;
    EXPECT_EQ(reports.NetworkChange(state), Reports{"+ZPASR: \"EDGE\""});
}

TEST(UnsolicitedReports, ALockedStickReportsSignalButNoNetworkMode) {
    for (Dialect dialect : {Dialect::HuaweiE, Dialect::Zte}) {
        ModemState state;
        state.sim.state = SimState::PinRequired;
        UnsolicitedReports reports(ProfileFor(dialect));
        std::string all;
        // Ten periods take in the rarer reports seen above, so a network mode would have shown up.
        // The newline after each report lets ^SRVST:1 be matched whole.
        for (int i = 0; i < 10; ++i) {
            for (const std::string& report : reports.Next(state)) {
                all += report + "\n";
            }
        }
        EXPECT_EQ(all.find("^MODE"), std::string::npos) << all;
        EXPECT_EQ(all.find("+ZPASR"), std::string::npos) << all;
        EXPECT_EQ(all.find("^SRVST:2"), std::string::npos) << all;
        if (dialect == Dialect::HuaweiE) {
            EXPECT_NE(all.find("^RSSI:18\n"), std::string::npos) << all;
            EXPECT_NE(all.find("^SRVST:1\n"), std::string::npos) << all;
        }
    }
}

// The demo's stick: its signal must move across the quality words and the tray's bar levels, a
// step at a time as a carried stick's does, and stay a signal (never "No Signal", never past 31).
TEST(UnsolicitedReports, AWanderingSignalStepsGentlyAcrossTheQualityWordsAndStaysInRange) {
    for (Dialect dialect : {Dialect::HuaweiE, Dialect::HuaweiEC169}) {
        ModemState state;
        // The second argument turns the wandering on.
        UnsolicitedReports reports(ProfileFor(dialect), true);
        const std::string prefix = dialect == Dialect::HuaweiE ? "^RSSI:" : "^RSSI: ";
        int lowest = state.rssi;
        int highest = state.rssi;
        // At two levels a step, 13 to 26 takes at least seven reports, so 200 leave ample room for
        // the whole climb.
        for (int i = 0; i < 200; ++i) {
            const int before = state.rssi;
            const Reports sent = reports.Next(state);
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent[0], prefix + std::to_string(state.rssi));
            EXPECT_LE(std::abs(state.rssi - before), 2) << "report " << i;
            EXPECT_GE(state.rssi, 8);
            EXPECT_LE(state.rssi, 30);
            lowest = std::min(lowest, state.rssi);
            highest = std::max(highest, state.rssi);
        }
        // Below 14 reads "Poor", from 26 "Excellent".
        EXPECT_LT(lowest, 14);
        EXPECT_GE(highest, 26);
    }
}

TEST(FlowReport, SevenHexFieldsWithTotalsGrowingByTheRates) {
    FlowReport flow;
    // A made-up start time keeps the figures independent of the real clock.
    const auto start = FlowReport::Clock::time_point{} + std::chrono::hours(1);
    flow.Start(start);
    // The fields are seconds, two rates, two totals and two that stay fixed. Here 0xC00 a second
    // for 2 s gives 0x1800.
    EXPECT_EQ(flow.Next(start + std::chrono::seconds(2)),
              "^DSFLOWRPT:00000002,00000C00,00006000,0000000000001800,000000000000C000,0003E800,0003E800");
    // The new rate counts only from the previous report: 0x1800 plus 2 s at 0x1000 gives 0x3800,
    // and 0xC000 plus 2 s at 0x7C00 gives 0x1B800.
    EXPECT_EQ(flow.Next(start + std::chrono::seconds(4)),
              "^DSFLOWRPT:00000004,00001000,00007C00,0000000000003800,000000000001B800,0003E800,0003E800");
    // A new call starts from zero again.
    flow.Start(start + std::chrono::seconds(10));
    EXPECT_EQ(flow.Next(start + std::chrono::seconds(11)),
              "^DSFLOWRPT:00000001,00000C00,00006000,0000000000000C00,0000000000006000,0003E800,0003E800");
}

}  // namespace
}  // namespace modemsim
