// pppd's and chat's real lines (pppd 2.4.9 under nodetach, chat -v -s) and what each tells.
#include "ras/PppdLine.h"

#include <gtest/gtest.h>

namespace tovisk::ras {
namespace {

// One row holds a line and the whole event expected from it. Rows are filled by position, so a new
// or moved member here has to be followed through all four tables below.
struct LineCase {
    const char* line;
    // Empty when the line marks no step of the dial. A plain state could not say that, because
    // RASCS_OpenPort is itself the zero value.
    std::optional<RASCONNSTATE> progress;
    // Zero when the line reports no failure. In these tables a row carries a progress or a
    // failure, never both.
    DWORD failure;
    // Empty both when the line names no interface and when the name it gives is refused.
    const char* interfaceName;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failing row would be shown as the raw bytes of the struct, mostly
// pointers, instead of the pppd line.
void PrintTo(const LineCase& row, std::ostream* out) {
    *out << '"' << row.line << '"';
}

// Holds no state of its own; it only lets the four tables share one test body.
class PppdLineTest : public testing::TestWithParam<LineCase> {};

// Each row is parsed three times and compared as a whole event, so a line that sets a field its
// row leaves empty fails just as one that misses a field does.
TEST_P(PppdLineTest, TellsProgressFailureAndInterface) {
    const LineCase& row = GetParam();
    PppdEvent expected;
    expected.progress = row.progress;
    expected.failure = row.failure;
    expected.interfaceName = row.interfaceName;
    EXPECT_EQ(ParsePppdLine(row.line), expected);
    // The same line as it may arrive: with its CR LF, or indented.
    EXPECT_EQ(ParsePppdLine(std::string(row.line) + "\r\n"), expected);
    // Both ends have to be trimmed, even where the row already has blanks there: " -- got it"
    // arrives here with two spaces, and the "\r" row ended in "\r\r\n" just above. Spaces inside a
    // line still count: "local  IP address" with two is progress, with one it tells nothing.
    EXPECT_EQ(ParsePppdLine(std::string(" ") + row.line), expected);
}

constexpr std::nullopt_t kNone = std::nullopt;

// Rows follow the order of a dial. What chat sends decides the step: "send (AT^M)" is still
// RASCS_PortOpened, while a command starting with ATD, as in "send (ATD*99#^M)", is
// RASCS_ConnectDevice. The ^M is two ordinary characters here, the way chat prints a carriage
// return.
INSTANTIATE_TEST_SUITE_P(
    Dialing, PppdLineTest,
    testing::Values(LineCase{"abort on (BUSY)", RASCS_PortOpened, 0, ""},
                    LineCase{"timeout set to 22 seconds", RASCS_PortOpened, 0, ""},
                    LineCase{"send (AT^M)", RASCS_PortOpened, 0, ""},
                    LineCase{"expect (OK)", RASCS_PortOpened, 0, ""},
                    LineCase{"send (ATD*99#^M)", RASCS_ConnectDevice, 0, ""},
                    LineCase{"send (ATDT#777^M)", RASCS_ConnectDevice, 0, ""},
                    LineCase{"Serial connection established.", RASCS_DeviceConnected, 0, ""},
                    LineCase{"Using interface ppp0", RASCS_AllDevicesConnected, 0, "ppp0"},
                    LineCase{"Using interface ppp12", RASCS_AllDevicesConnected, 0, "ppp12"},
                    LineCase{"Connect: ppp0 <--> /dev/ttyUSB0", RASCS_Authenticate, 0, "ppp0"},
                    LineCase{"Connect: ppp1 <--> /dev/ttyACM0", RASCS_Authenticate, 0, "ppp1"},
                    LineCase{"PAP authentication succeeded", RASCS_Authenticated, 0, ""},
                    LineCase{"CHAP authentication succeeded: Access granted", RASCS_Authenticated, 0, ""},
                    LineCase{"CHAP authentication succeeded", RASCS_Authenticated, 0, ""},
                    LineCase{"local  IP address 10.64.12.7", RASCS_Connected, 0, ""},
                    LineCase{"remote IP address 10.64.64.64", RASCS_Connected, 0, ""}));

// Similar lines part on their details. For "Failed (...)" the text in brackets picks the code, and
// replies such as ERROR or +CGATT: 0 share ERROR_FROM_DEVICE. For "unrecognized option" the quoted
// word decides: a device path means the device is absent, 'passwordfd' means the plugin was not
// loaded from a peer file. Failures without a code of their own use ERROR_PPPD_EXIT_BASE plus a
// pppd exit status, such as 7 or 15.
INSTANTIATE_TEST_SUITE_P(
    Failures, PppdLineTest,
    testing::Values(
        LineCase{"PAP authentication failed", kNone, ERROR_AUTHENTICATION_FAILURE, ""},
        LineCase{"CHAP authentication failed", kNone, ERROR_AUTHENTICATION_FAILURE, ""},
        LineCase{"No response to PAP authenticate-requests", kNone, ERROR_AUTHENTICATION_FAILURE, ""},
        LineCase{"CHAP authentication timed out", kNone, ERROR_AUTHENTICATION_FAILURE, ""},
        LineCase{"Modem hangup", kNone, ERROR_DISCONNECTION, ""},
        LineCase{"Failed (NO CARRIER)", kNone, ERROR_NO_CARRIER, ""},
        LineCase{"Failed (BUSY)", kNone, ERROR_LINE_BUSY, ""},
        LineCase{"Failed (NO DIALTONE)", kNone, ERROR_NO_DIALTONE, ""},
        LineCase{"Failed (NO DIAL TONE)", kNone, ERROR_NO_DIALTONE, ""},
        LineCase{"Failed (NO ANSWER)", kNone, ERROR_NO_ANSWER, ""},
        LineCase{"Failed (ERROR)", kNone, ERROR_FROM_DEVICE, ""},
        LineCase{"Failed (+CGATT: 0)", kNone, ERROR_FROM_DEVICE, ""},
        LineCase{"Couldn't open the /dev/ppp device: No such file or directory", kNone, ERROR_NO_KERNEL_PPP,
                 ""},
        LineCase{"pppd: You need to create the /dev/ppp device node by", kNone, ERROR_NO_KERNEL_PPP, ""},
        LineCase{"pppd: Please load the ppp_generic kernel module.", kNone, ERROR_NO_KERNEL_PPP, ""},
        LineCase{"This system lacks kernel support for PPP.", kNone, ERROR_NO_KERNEL_PPP, ""},
        LineCase{"Device ttyUSB0 is locked by pid 4242", kNone, ERROR_PORT_NOT_AVAILABLE, ""},
        LineCase{"Failed to open /dev/ttyUSB0: Permission denied", kNone, ERROR_PPPD_EXIT_BASE + 7, ""},
        LineCase{"LCP: timeout sending Config-Requests", kNone, ERROR_PPP_TIMEOUT, ""},
        LineCase{"IPCP: timeout sending Config-Requests", kNone, ERROR_PPP_TIMEOUT, ""},
        LineCase{"LCP terminated by peer (Bye)", kNone, ERROR_REMOTE_DISCONNECTION, ""},
        LineCase{"No response to 4 echo-requests", kNone, ERROR_PPPD_EXIT_BASE + 15, ""},
        LineCase{"Serial link appears to be disconnected.", kNone, ERROR_PPPD_EXIT_BASE + 15, ""},
        LineCase{"pppd: In file /etc/ppp/peers/e160: unrecognized option '/dev/ttyUSB0'", kNone,
                 ERROR_DEVICE_DOES_NOT_EXIST, ""},
        LineCase{"pppd: using the plugin option requires root privilege", kNone, ERROR_PLUGIN_NEEDS_PEER_FILE,
                 ""},
        LineCase{"pppd: In file /etc/ppp/peers/three: unrecognized option 'passwordfd'", kNone,
                 ERROR_PLUGIN_NEEDS_PEER_FILE, ""}));

// Lines that tell nothing, including near misses of the lines above.
INSTANTIATE_TEST_SUITE_P(
    Nothing, PppdLineTest,
    testing::Values(
        LineCase{"", kNone, 0, ""}, LineCase{"\r", kNone, 0, ""},
        LineCase{"Plugin passwordfd.so loaded.", kNone, 0, ""}, LineCase{"CONNECT", kNone, 0, ""},
        LineCase{" -- got it", kNone, 0, ""},
        LineCase{"chat:  Dec 21 07:44:22 CONNECT 7200000", kNone, 0, ""}, LineCase{"Failed", kNone, 0, ""},
        LineCase{"Connect script failed", kNone, 0, ""}, LineCase{"Remote message: Welcome", kNone, 0, ""},
        LineCase{"Could not determine remote IP address: defaulting to 10.64.64.64", kNone, 0, ""},
        LineCase{"primary   DNS address 10.11.12.13", kNone, 0, ""},
        LineCase{"Terminating on signal 15", kNone, 0, ""},
        LineCase{"Connect time 12.3 minutes.", kNone, 0, ""},
        LineCase{"Sent 1200 bytes, received 5400 bytes.", kNone, 0, ""},
        LineCase{"Connection terminated.", kNone, 0, ""}, LineCase{"local IP address 10.1.1.1", kNone, 0, ""},
        LineCase{"Connect: ppp0", kNone, 0, ""}));

// The interface name goes into a /sys path: names that could leave the interface folder are not
// taken, while the line's progress still counts.
INSTANTIATE_TEST_SUITE_P(
    UnsafeInterfaceNames, PppdLineTest,
    testing::Values(LineCase{"Using interface ../../../etc", RASCS_AllDevicesConnected, 0, ""},
                    LineCase{"Using interface ppp0/statistics", RASCS_AllDevicesConnected, 0, ""},
                    LineCase{"Using interface .hidden", RASCS_AllDevicesConnected, 0, ""},
                    LineCase{"Using interface averyveryverylongname", RASCS_AllDevicesConnected, 0, ""},
                    LineCase{"Connect: ../x <--> /dev/ttyUSB0", RASCS_Authenticate, 0, ""}));

// Checks no result, only that parsing returns for every byte value. At step 13, for example, the
// parser gets a 14-byte line holding 0 to 13, then the last byte alone, a single carriage return.
TEST(PppdLine, AnyBytesGiveAnEventOrNone) {
    std::string line;
    // The counter is an int because an 8-bit type could not hold 256 and the loop would never end.
    for (int byte = 0; byte < 256; ++byte) {
        // Where char is signed, values from 128 up become negative, which is what a parser meets
        // with non-ASCII text. The zero byte pushed first stays part of the line, since the string
        // carries its length.
        line.push_back(static_cast<char>(byte));
        (void)ParsePppdLine(line);
        (void)ParsePppdLine(std::string_view(line).substr(static_cast<std::size_t>(byte)));
    }
    // Reaching this point is the whole check.
    SUCCEED();
}

}  // namespace
}  // namespace tovisk::ras
