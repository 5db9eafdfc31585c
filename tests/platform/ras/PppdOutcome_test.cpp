/*
 * Checks how ErrorForPppdOutcome turns the way pppd ended into the one error code a dial reports.
 * A single test body runs over two tables, the first with exit statuses alone, the second with a
 * known reason, a signal or a lost status. Rows fill the outcome by position: exit status, signal,
 * whether the link was up, and the reason.
 */
#include "ras/PppdOutcome.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tovisk::ras {
namespace {

struct OutcomeCase {
    // Becomes part of the GoogleTest name, so it must be unique within its table and use only
    // letters and digits.
    const char* name;
    PppdOutcome outcome;
    DWORD error;
};

class PppdOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(PppdOutcomeTest, GivesTheDialsError) {
    EXPECT_EQ(ErrorForPppdOutcome(GetParam().outcome), GetParam().error);
}

// Status 0 depends on the link: 0 if it was up, ERROR_PPPD_EXIT_BASE if it never came up. A status
// without a code of its own is added to that base, so 42 gives base + 42.
INSTANTIATE_TEST_SUITE_P(
    ExitStatuses, PppdOutcomeTest,
    testing::Values(OutcomeCase{"PeerEndedAnUpLink", {0, 0, true, 0}, 0},
                    OutcomeCase{"EndedBeforeComingUp", {0, 0, false, 0}, ERROR_PPPD_EXIT_BASE},
                    OutcomeCase{"FatalError", {1, 0, false, 0}, ERROR_PPPD_EXIT_BASE + 1},
                    OutcomeCase{"OptionError", {2, 0, false, 0}, ERROR_PPPD_EXIT_BASE + 2},
                    OutcomeCase{"NoKernelPpp", {4, 0, false, 0}, ERROR_NO_KERNEL_PPP},
                    OutcomeCase{"Signalled", {5, 0, true, 0}, ERROR_USER_DISCONNECTION},
                    OutcomeCase{"PortLocked", {6, 0, false, 0}, ERROR_PORT_NOT_AVAILABLE},
                    OutcomeCase{"ConnectScriptFailed", {8, 0, false, 0}, ERROR_PPPD_EXIT_BASE + 8},
                    OutcomeCase{"NegotiationFailed", {10, 0, false, 0}, ERROR_PPP_TIMEOUT},
                    OutcomeCase{"IdleTimeout", {12, 0, true, 0}, ERROR_IDLE_DISCONNECTED},
                    OutcomeCase{"EchoesUnanswered", {15, 0, true, 0}, ERROR_PPPD_EXIT_BASE + 15},
                    OutcomeCase{"ModemHangup", {16, 0, true, 0}, ERROR_DISCONNECTION},
                    OutcomeCase{"AuthenticationFailed", {19, 0, false, 0}, ERROR_AUTHENTICATION_FAILURE},
                    OutcomeCase{"UnknownStatus", {42, 0, false, 0}, ERROR_PPPD_EXIT_BASE + 42}),
    [](const auto& info) { return std::string(info.param.name); });

// A reason wins over the status: 8 alone gives base + 8, but with ERROR_NO_CARRIER it gives that
// code. Status -1 means there was no exit status to read.
INSTANTIATE_TEST_SUITE_P(
    ReasonsAndSignals, PppdOutcomeTest,
    testing::Values(
        OutcomeCase{"ChatSaysWhyTheScriptFailed", {8, 0, false, ERROR_NO_CARRIER}, ERROR_NO_CARRIER},
        OutcomeCase{"AbsentDeviceRefinesOptionError",
                    {2, 0, false, ERROR_DEVICE_DOES_NOT_EXIST},
                    ERROR_DEVICE_DOES_NOT_EXIST},
        OutcomeCase{
            "PeerTerminatedAnUpLink", {0, 0, true, ERROR_REMOTE_DISCONNECTION}, ERROR_REMOTE_DISCONNECTION},
        OutcomeCase{"KilledBySignal", {-1, SIGKILL, true, 0}, ERROR_PPPD_SIGNAL_BASE + SIGKILL},
        OutcomeCase{"StatusLost", {-1, 0, false, 0}, ERROR_PPPD_STATUS_LOST}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovisk::ras
