// The pppd backend against the stand-in pppd of the fixtures, which prints pppd's real lines and
// exits with its real statuses.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ras/PppdRas.h"
#include "ras/RasBackend.h"
#include "support/RasTestSupport.h"

namespace tovisk::ras {
namespace {

using test::DialEntry;
using test::Report;
using test::Reports;
using test::TempFolder;
using namespace std::chrono_literals;

constexpr const wchar_t* kPassword = L"Open Sesame 42!";
constexpr const char* kPasswordBytes = "Open Sesame 42!";

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class PppdBackendTest : public testing::Test {
protected:
    void SetUp() override {
        SelectBackend(BackendKind::Pppd);
        tovisk::ras::SetPeersFolder(TOVISK_FIXTURES "/pppd-peers");
        tovisk::ras::SetPppdProgram(TOVISK_FIXTURES "/pppd-standin");
        setenv("PPPD_STANDIN_PIDFILE", PidFile().c_str(), 1);
        pppd::SetInterfaceFolder((m_folder.Path() / "net").string());
        Reports::Clear();
    }
    void TearDown() override {
        if (m_connection != nullptr) {
            RasHangUpW(m_connection);
        }
        // No stand-in outlives its test.
        if (const pid_t pid = StandIn(); pid > 0) {
            WaitFor([pid] { return Gone(pid); }, 10s);
        }
        unsetenv("PPPD_STANDIN_PIDFILE");
        tovisk::ras::SetPppdProgram("");
        tovisk::ras::SetPeersFolder("");
    }

    DWORD Dial(const wchar_t* entry, const wchar_t* password = kPassword) {
        return DialEntry(entry, L"web", password, m_connection);
    }

    std::string PidFile() const { return (m_folder.Path() / "standin.pid").string(); }
    // The stand-in's process id, once it has written it.
    pid_t StandIn() const {
        std::ifstream file(PidFile());
        pid_t pid = -1;
        file >> pid;
        return pid;
    }
    // Gone for good: ended and reaped (a zombie still has its /proc entry).
    static bool Gone(pid_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

    void HangUp() {
        ASSERT_EQ(RasHangUpW(m_connection), 0u);
        m_connection = nullptr;
    }

    TempFolder m_folder;
    HRASCONN m_connection = nullptr;
};

TEST_F(PppdBackendTest, PeerFilesAreThePhonebook) {
    DWORD bytes = 0;
    DWORD count = 0;
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, nullptr, &bytes, &count), ERROR_BUFFER_TOO_SMALL);
    std::vector<RASENTRYNAMEW> records(count);
    records[0].dwSize = sizeof(RASENTRYNAMEW);
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, records.data(), &bytes, &count), 0u);
    EXPECT_STREQ(records.front().szEntryName, L"chap-failure");
    EXPECT_STREQ(records.back().szEntryName, L"unplugged");
}

TEST_F(PppdBackendTest, ProgressFollowsPppdsMessages) {
    ASSERT_EQ(Dial(L"connect"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    const std::vector<Report> expected{{RASCS_OpenPort, 0},
                                       {RASCS_PortOpened, 0},
                                       {RASCS_ConnectDevice, 0},
                                       {RASCS_DeviceConnected, 0},
                                       {RASCS_AllDevicesConnected, 0},
                                       {RASCS_Authenticate, 0},
                                       {RASCS_Authenticated, 0},
                                       {RASCS_Connected, 0}};
    EXPECT_EQ(Reports::Get(), expected);
    EXPECT_NE(Reports::LastThread(), std::this_thread::get_id());
    RASCONNSTATUSW status{};
    status.dwSize = sizeof(status);
    ASSERT_EQ(RasGetConnectStatusW(m_connection, &status), 0u);
    EXPECT_EQ(status.rasconnstate, RASCS_Connected);
}

struct FailureCase {
    const wchar_t* entry;
    Report last;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << std::filesystem::path(row.entry).string();
}

class PppdFailureTest : public PppdBackendTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PppdFailureTest, EndsTheDialWithTheMappedError) {
    ASSERT_EQ(Dial(GetParam().entry), 0u);
    ASSERT_TRUE(
        Reports::WaitUntil([](const auto& reports) { return !reports.empty() && reports.back().error; }));
    const std::vector<Report> reports = Reports::Get();
    EXPECT_EQ(reports.back(), GetParam().last);
    EXPECT_TRUE(
        std::all_of(reports.begin(), reports.end() - 1, [](const Report& r) { return r.error == 0; }));
    HangUp();
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, PppdFailureTest,
    testing::Values(FailureCase{L"pap-failure", {RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE}},
                    FailureCase{L"chap-failure", {RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE}},
                    FailureCase{L"no-carrier", {RASCS_ConnectDevice, ERROR_NO_CARRIER}},
                    FailureCase{L"script-timeout", {RASCS_ConnectDevice, ERROR_PPPD_EXIT_BASE + 8}},
                    FailureCase{L"no-kernel-ppp", {RASCS_OpenPort, ERROR_NO_KERNEL_PPP}},
                    FailureCase{L"port-locked", {RASCS_OpenPort, ERROR_PORT_NOT_AVAILABLE}},
                    FailureCase{L"unplugged", {RASCS_OpenPort, ERROR_DEVICE_DOES_NOT_EXIST}},
                    FailureCase{L"lcp-timeout", {RASCS_Authenticate, ERROR_PPP_TIMEOUT}}));

TEST_F(PppdBackendTest, HangUpEndsPppdAndNothingFollows) {
    ASSERT_EQ(Dial(L"connect"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    const pid_t pid = StandIn();
    ASSERT_GT(pid, 0);
    const std::size_t reported = Reports::Get().size();
    HangUp();
    EXPECT_TRUE(WaitFor([pid] { return Gone(pid); }, 5s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(Reports::Get().size(), reported);
}

// The stop that cannot wait for the program's threads hangs up every pppd still running, and one
// that has ended and been reaped is no longer on its list.
TEST_F(PppdBackendTest, TheStopsHangUpEndsEveryPppdStillRunning) {
    ASSERT_EQ(Dial(L"connect"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    const pid_t pid = StandIn();
    ASSERT_GT(pid, 0);
    HangUpStartedPppdAtOnce();
    EXPECT_TRUE(WaitFor([pid] { return Gone(pid); }, 10s));
    ASSERT_TRUE(Reports::WaitForState(RASCS_Disconnected));
    EXPECT_EQ(RasHangUpW(m_connection), ERROR_INVALID_HANDLE);
    m_connection = nullptr;
}

TEST_F(PppdBackendTest, PppdThatIgnoresTerminationIsKilledAfterItsGrace) {
    ASSERT_EQ(Dial(L"ignores-term"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    const pid_t pid = StandIn();
    ASSERT_GT(pid, 0);
    HangUp();
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(Gone(pid));
    EXPECT_TRUE(WaitFor([pid] { return Gone(pid); }, 10s));
}

TEST_F(PppdBackendTest, ModemHangupWhileConnectedIsReportedAsDisconnected) {
    ASSERT_EQ(Dial(L"modem-hangup"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Disconnected));
    const std::vector<Report> reports = Reports::Get();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], (Report{RASCS_Connected, 0}));
    EXPECT_EQ(reports.back(), (Report{RASCS_Disconnected, ERROR_DISCONNECTION}));
    EXPECT_EQ(RasHangUpW(m_connection), ERROR_INVALID_HANDLE);
    m_connection = nullptr;
}

TEST_F(PppdBackendTest, PeerEndingTheLinkIsReportedWithItsReason) {
    ASSERT_EQ(Dial(L"peer-ends"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Disconnected));
    EXPECT_EQ(Reports::Get().back(), (Report{RASCS_Disconnected, ERROR_REMOTE_DISCONNECTION}));
    m_connection = nullptr;
}

TEST_F(PppdBackendTest, PasswordReachesPppdOnlyThroughItsDescriptor) {
    ASSERT_EQ(Dial(L"checked-password"), 0u);
    // The stand-in authenticates only with the password it read from the descriptor.
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    ASSERT_EQ(Reports::Get().back(), (Report{RASCS_Connected, 0}));
    const pid_t pid = StandIn();
    ASSERT_GT(pid, 0);
    const std::filesystem::path process = "/proc/" + std::to_string(pid);

    const std::string commandLine = ReadWhole(process / "cmdline");
    EXPECT_NE(commandLine.find("checked-password"), std::string::npos);
    EXPECT_NE(commandLine.find(std::string("passwordfd\0"
                                           "3",
                                           12)),
              std::string::npos);
    EXPECT_EQ(commandLine.find(kPasswordBytes), std::string::npos);
    EXPECT_EQ(ReadWhole(process / "environ").find(kPasswordBytes), std::string::npos);

    EXPECT_EQ(std::filesystem::read_symlink(process / "fd" / "3").string().rfind("pipe:", 0), 0u);
    for (const auto& fd : std::filesystem::directory_iterator(process / "fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && std::filesystem::is_regular_file(target, error)) {
            EXPECT_EQ(ReadWhole(target).find(kPasswordBytes), std::string::npos) << target;
        }
    }
    for (const auto& file : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
        if (file.is_regular_file()) {
            EXPECT_EQ(ReadWhole(file.path()).find(kPasswordBytes), std::string::npos) << file.path();
        }
    }
}

TEST_F(PppdBackendTest, WrongPasswordFailsAuthentication) {
    ASSERT_EQ(Dial(L"checked-password", L"open sesame 42!"), 0u);
    ASSERT_TRUE(
        Reports::WaitUntil([](const auto& reports) { return !reports.empty() && reports.back().error; }));
    EXPECT_EQ(Reports::Get().back(), (Report{RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE}));
    HangUp();
}

TEST_F(PppdBackendTest, NamesOutsideThePhonebookStartNothing) {
    for (const wchar_t* entry :
         {L"../pppd-peers/connect", L"-connect", L".connect", L"connect\nnodetach", L"absent", L""}) {
        EXPECT_EQ(Dial(entry), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY) << std::filesystem::path(entry);
    }
    EXPECT_EQ(m_connection, nullptr);
    EXPECT_FALSE(std::filesystem::exists(PidFile()));
}

TEST_F(PppdBackendTest, PasswordLongerThanPppdTakesIsRefused) {
    EXPECT_EQ(Dial(L"connect", std::wstring(256, L'x').c_str()), ERROR_PASSWORD_TOO_LONG);
    EXPECT_EQ(Dial(L"connect", std::wstring(128, L'\u00FC').c_str()), ERROR_PASSWORD_TOO_LONG);
    EXPECT_FALSE(std::filesystem::exists(PidFile()));
}

TEST_F(PppdBackendTest, MissingPppdIsReportedAtOnce) {
    tovisk::ras::SetPppdProgram((m_folder.Path() / "no-such-pppd").c_str());
    EXPECT_EQ(Dial(L"connect"), ERROR_PPPD_NOT_STARTED);
    EXPECT_EQ(m_connection, nullptr);
}

TEST_F(PppdBackendTest, StatisticsComeFromTheInterfaceCounters) {
    const auto counters = m_folder.Path() / "net" / "ppp0" / "statistics";
    std::filesystem::create_directories(counters);
    std::ofstream(counters / "tx_bytes") << "1200\n";
    // Past 4 GiB the count comes through whole.
    std::ofstream(counters / "rx_bytes") << "4294972696\n";

    ASSERT_EQ(Dial(L"connect"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    RAS_STATS statistics{};
    statistics.dwSize = sizeof(statistics);
    ASSERT_EQ(RasGetConnectionStatistics(m_connection, &statistics), 0u);
    EXPECT_EQ(statistics.dwBytesXmited, 1200u);
    EXPECT_EQ(statistics.dwBytesRcved, 4294972696u);

    std::filesystem::remove_all(m_folder.Path() / "net");
    EXPECT_EQ(RasGetConnectionStatistics(m_connection, &statistics), ERROR_STATISTICS_UNAVAILABLE);
}

}  // namespace
}  // namespace tovisk::ras
