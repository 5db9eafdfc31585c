// The pppd backend against the stand-in pppd of the fixtures, which prints pppd's real lines and
// exits with its real statuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ras/PppdRas.h"
#include "ras/RasBackend.h"
#include "support/PrivateNetwork.h"
#include "support/RasTestSupport.h"
#include "support/SpawnProgram.h"

namespace tovisk::ras {
namespace {

using test::DialEntry;
using test::Report;
using test::Reports;
using test::TempFolder;
using namespace std::chrono_literals;

// The blanks, capitals and exclamation mark must arrive unchanged, as checked-password connects
// only if they do.
constexpr const wchar_t* kPassword = L"Open Sesame 42!";

// Registered while the program's globals are set up, before main runs the tests. The variable is
// there to make that call happen, and gtest owns and deletes the environment.
[[maybe_unused]] testing::Environment* const kPrivateNetwork =
    testing::AddGlobalTestEnvironment(new tovisk::test::PrivateNetwork);

// The same text as kPassword, in bytes. The two must stay equal: the searches below expect not to
// find it, and would pass for nothing if it were some other text.
constexpr const char* kPasswordBytes = "Open Sesame 42!";

// Copies the stream to its end without asking for a size, since files under /proc give their size
// as 0. The bytes come through as they are, with the NULs between arguments. A file that cannot be
// opened reads as empty.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Asks the condition before it looks at the clock, so it is asked at least once even with no time
// left. The steady clock keeps a change of the system time from stretching or cutting the wait.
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

// Gives each test a folder of its own with the wrapper, the pid files, the saved environment and
// the interface counters, and points the backend's settings at it. Those settings and the reports
// belong to the whole process, so tests in one process cannot run side by side. A test that has
// closed its connection must set m_connection to null, or TearDown hangs up again.
class PppdBackendTest : public testing::Test {
protected:
    void SetUp() override {
        SelectBackend(BackendKind::Pppd);
        tovisk::ras::SetPeersFolder(TOVISK_FIXTURES "/pppd-peers");
        // pppd gets none of our environment, so the stand-in is told where its process id goes by
        // a wrapper, which also keeps the environment it was given.
        const auto wrapper = m_folder.Path() / "pppd";
        std::ofstream(wrapper) << "#!/bin/sh\nenv >'" << EnvironmentFile().string() << "'\n"
                               << "PPPD_STANDIN_RUNDIR='" << RunFolder().string()
                               << "' PPPD_STANDIN_PIDFILE='" << PidFile() << "' exec '" TOVISK_FIXTURES
                               << "/pppd-standin' \"$@\"\n";
        // A new file has no execute permission, and without it the backend could not start the
        // wrapper.
        std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
        tovisk::ras::SetPppdProgram(wrapper.string());
        pppd::SetInterfaceFolder((m_folder.Path() / "net").string());
        std::filesystem::create_directories(RunFolder());
        pppd::SetRunFolder(RunFolder().string());
        // The reports are kept for the whole process, so those of the test before would otherwise
        // satisfy this test's waits.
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
        tovisk::ras::SetPppdProgram("");
        tovisk::ras::SetPeersFolder("");
        pppd::SetRunFolder("/var/run");
    }

    // A result of 0 means that pppd was started, not that the link is up; what follows comes
    // through Reports. Errors found before the start come back here directly.
    DWORD Dial(const wchar_t* entry, const wchar_t* password = kPassword) {
        return DialEntry(entry, L"web", password, m_connection);
    }

    std::string PidFile() const { return (m_folder.Path() / "standin.pid").string(); }
    std::filesystem::path RunFolder() const { return m_folder.Path() / "run"; }
    std::filesystem::path EnvironmentFile() const { return m_folder.Path() / "standin.environment"; }
    // The stand-in's process id, once it has written it.
    pid_t StandIn() const {
        // Without a file the value stays -1, so callers check for a number above 0 before they
        // build a /proc path or wait on it.
        std::ifstream file(PidFile());
        pid_t pid = -1;
        file >> pid;
        return pid;
    }
    // Gone for good: ended and reaped (a zombie still has its /proc entry).
    static bool Gone(pid_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

    // Clears the handle so that TearDown does not hang up a second time. It fits a link that is up
    // and also a dial that failed, but not one already reported as disconnected, whose handle is
    // no longer valid.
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
    // The first call has no buffer and just learns the count and the bytes needed; the second one
    // fills the records. dwSize in the first record tells the callee which layout the caller was
    // built with.
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, nullptr, &bytes, &count), ERROR_BUFFER_TOO_SMALL);
    std::vector<RASENTRYNAMEW> records(count);
    records[0].dwSize = sizeof(RASENTRYNAMEW);
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, records.data(), &bytes, &count), 0u);
    // The list is sorted, so these are the first and last peer files of the fixtures. A new one
    // that sorts before or after them changes this test.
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
    // The whole list is compared, so a step that is reported twice, left out or out of order fails
    // here.
    EXPECT_EQ(Reports::Get(), expected);
    // Reports arrive on a thread other than the one that dialed, which is why the tests wait for a
    // state before they look at the list.
    EXPECT_NE(Reports::LastThread(), std::this_thread::get_id());
    RASCONNSTATUSW status{};
    status.dwSize = sizeof(status);
    ASSERT_EQ(RasGetConnectStatusW(m_connection, &status), 0u);
    EXPECT_EQ(status.rasconnstate, RASCS_Connected);
}

// The last report of a dial that fails: the step it had reached, together with the error that
// ended it.
struct FailureCase {
    const wchar_t* entry;
    Report last;
};

// A wide string cannot be written to a narrow stream as text, so the name goes through a path to
// be converted.
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << std::filesystem::path(row.entry).string();
}

// Takes the parameter from WithParamInterface, because TestWithParam would bring in testing::Test
// a second time beside the fixture's.
class PppdFailureTest : public PppdBackendTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PppdFailureTest, EndsTheDialWithTheMappedError) {
    ASSERT_EQ(Dial(GetParam().entry), 0u);
    // A failure does not get a state of its own but is reported on the step where it happened, so
    // the wait is for an error code and not for a state.
    ASSERT_TRUE(
        Reports::WaitUntil([](const auto& reports) { return !reports.empty() && reports.back().error; }));
    const std::vector<Report> reports = Reports::Get();
    EXPECT_EQ(reports.back(), GetParam().last);
    // Leaves out the last report, which is the one that carries the error. The wait above has made
    // sure that there is one.
    EXPECT_TRUE(
        std::all_of(reports.begin(), reports.end() - 1, [](const Report& r) { return r.error == 0; }));
    // A failed dial still holds its handle, and the caller has to give it back; the hang-up must
    // succeed although pppd has already failed.
    HangUp();
}

// The state shows how far the dial came: a locked port fails at OpenPort, a missing carrier at
// ConnectDevice, a refused password at Authenticate. The script timeout has no code of its own, so
// pppd's exit status 8 is added to a base and can be read back from the error.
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
    // Counted before the hang-up. The caller who hangs up gets no Disconnected report for it, and
    // the pause further down gives a late one time to show itself.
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
    // Takes no handle. Unlike RasHangUpW it leaves the connection to notice the end by itself, so
    // Disconnected is still reported and the handle is invalid afterwards.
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
    // RasHangUpW has already returned while pppd is still running. After one second it must still
    // be there, which shows that it gets a grace, and the wait below then covers the kill.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(Gone(pid));
    EXPECT_TRUE(WaitFor([pid] { return Gone(pid); }, 10s));
}

TEST_F(PppdBackendTest, ModemHangupWhileConnectedIsReportedAsDisconnected) {
    ASSERT_EQ(Dial(L"modem-hangup"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Disconnected));
    const std::vector<Report> reports = Reports::Get();
    // The index size - 2 needs at least two reports; with one it would wrap around, as the size is
    // unsigned.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], (Report{RASCS_Connected, 0}));
    EXPECT_EQ(reports.back(), (Report{RASCS_Disconnected, ERROR_DISCONNECTION}));
    // A link that ends by itself closes its connection, so the handle is refused here, whereas a
    // dial that failed before Connected still needs its hang-up.
    EXPECT_EQ(RasHangUpW(m_connection), ERROR_INVALID_HANDLE);
    m_connection = nullptr;
}

TEST_F(PppdBackendTest, PeerEndingTheLinkIsReportedWithItsReason) {
    ASSERT_EQ(Dial(L"peer-ends"), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Disconnected));
    // The code tells that the other side ended the link, apart from the plain ERROR_DISCONNECTION
    // of a lost modem line.
    EXPECT_EQ(Reports::Get().back(), (Report{RASCS_Disconnected, ERROR_REMOTE_DISCONNECTION}));
    // The connection is already closed, so the handle is dropped without a hang-up.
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
    // The arguments in cmdline are separated by NULs, so the length is given: 10 letters, the NUL
    // and the 3 make 12. The literal is in two pieces because "\03" in one piece would be read as
    // a single octal character.
    EXPECT_NE(commandLine.find(std::string("passwordfd\0"
                                           "3",
                                           12)),
              std::string::npos);
    EXPECT_EQ(commandLine.find(kPasswordBytes), std::string::npos);
    EXPECT_EQ(ReadWhole(process / "environ").find(kPasswordBytes), std::string::npos);

    // rfind from position 0 can match just at the start, so this asks whether the link's target
    // begins with "pipe:".
    EXPECT_EQ(std::filesystem::read_symlink(process / "fd" / "3").string().rfind("pipe:", 0), 0u);
    // Just regular files are read, since reading the pipe could block or take bytes meant for
    // pppd. A descriptor may close between the listing and the look at it, so errors go into a
    // code and do not throw.
    for (const auto& fd : std::filesystem::directory_iterator(process / "fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && std::filesystem::is_regular_file(target, error)) {
            EXPECT_EQ(ReadWhole(target).find(kPasswordBytes), std::string::npos) << target;
        }
    }
    // The folder holds what the run wrote, such as the wrapper and the saved environment, so a
    // password put into a file here would be found.
    for (const auto& file : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
        if (file.is_regular_file()) {
            EXPECT_EQ(ReadWhole(file.path()).find(kPasswordBytes), std::string::npos) << file.path();
        }
    }
}

TEST_F(PppdBackendTest, PppdGetsOnlyThePathAndTheLocale) {
    // One variable that must be held back and one that must go along; both are in this process's
    // environment when pppd is started.
    setenv("TOVISK_SOME_SETTING", "private", 1);
    setenv("LC_TIME", "de_DE.UTF-8", 1);
    // The result is kept and checked after the variables are gone, because a failed ASSERT leaves
    // the test at once and would leave them set for the others.
    const DWORD result = Dial(L"connect");
    unsetenv("TOVISK_SOME_SETTING");
    unsetenv("LC_TIME");
    ASSERT_EQ(result, 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    std::istringstream lines(ReadWhole(EnvironmentFile()));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        // The wrapper's shell adds its folder.
        if (!line.starts_with("PWD=")) {
            names.push_back(line.substr(0, line.find('=')));
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "PATH"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "LC_TIME"), names.end());
    // Checks the names against a list of what is allowed, so a variable nobody thought of fails
    // too.
    for (const std::string& name : names) {
        EXPECT_TRUE(name == "PATH" || name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_"))
            << name;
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
    // Most of these are built around "connect", which is a real entry, so it is the addition that
    // gets them refused. "absent" is a proper name without a file and gives the same error.
    for (const wchar_t* entry :
         {L"../pppd-peers/connect", L"-connect", L".connect", L"connect\nnodetach", L"connect; reboot",
          L"$(reboot)", L"connect plugin /tmp/x.so", L"absent", L""}) {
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
    // The failed start is the result of the dial itself, so the caller needs no report and gets no
    // handle to close.
    EXPECT_EQ(Dial(L"connect"), ERROR_PPPD_NOT_STARTED);
    EXPECT_EQ(m_connection, nullptr);
}

TEST_F(PppdBackendTest, PppdTheUserMayNotRunIsRefusedWithWhatToDo) {
    const auto locked = m_folder.Path() / "pppd-not-for-us";
    std::ofstream(locked) << "#!/bin/sh\n";
    // The file is there but has no execute permission for anyone, so even root cannot run it. That
    // must give an error different from the one for a missing program.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    tovisk::ras::SetPppdProgram(locked.c_str());
    EXPECT_EQ(Dial(L"connect"), ERROR_PPPD_NOT_PERMITTED);
    EXPECT_EQ(m_connection, nullptr);
}

// Refused before pppd runs, with the file (and line) to mend; a later dial clears that detail.
TEST_F(PppdBackendTest, PeerFilesTheWindowCannotFollowAreRefused) {
    // TOVISK_FIXTURES is a narrow literal; joined with a wide one beside it, the whole becomes
    // wide.
    const std::wstring peers = TOVISK_FIXTURES L"/pppd-peers/";
    EXPECT_EQ(Dial(L"demand"), ERROR_PEER_HAS_DEMAND);
    EXPECT_EQ(pppd::LastDialNote(), peers + L"demand, line 6");
    EXPECT_EQ(Dial(L"no-plugin"), ERROR_PLUGIN_NEEDS_PEER_FILE);
    EXPECT_EQ(pppd::LastDialNote(), peers + L"no-plugin");
    // Comes last on purpose: the note of the refusal before is still set, and this error must
    // clear it although it has no detail of its own.
    EXPECT_EQ(Dial(L"absent"), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);
    EXPECT_EQ(pppd::LastDialNote(), L"");
    EXPECT_FALSE(std::filesystem::exists(PidFile()));
}

// A pppconfig-style peer: its own user name, the secret in pap-secrets, nothing typed.
TEST_F(PppdBackendTest, PeerWithoutPluginDialsWhenNoPasswordIsTyped) {
    ASSERT_EQ(DialEntry(L"no-plugin", L"", L"", m_connection), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    const std::string commandLine = ReadWhole("/proc/" + std::to_string(StandIn()) + "/cmdline");
    // The length of 5 takes in the closing NUL, so an option that merely begins with "user" does
    // not match.
    EXPECT_EQ(commandLine.find(std::string("user\0", 5)), std::string::npos);
    EXPECT_EQ(commandLine.find("passwordfd"), std::string::npos);
    // An option that is given with each dial. Finding it shows that the command line was really
    // read, as the two searches before would also succeed on an empty text.
    EXPECT_NE(commandLine.find(std::string("nopersist\0", 10)), std::string::npos);
}

// With nolog (or a logfile) pppd says nothing; its unit's pid file and its interface, up with an
// address, still bring the window to Connected, and the hang-up still ends it.
TEST_F(PppdBackendTest, InterfaceUpMeansConnectedWhatEverPppdSays) {
    if (!tovisk::test::PrivateNetwork::Made()) {
        GTEST_SKIP() << "needs root, for a private network namespace with a dummy interface";
    }
    ASSERT_EQ(Dial(L"silent"), 0u);
    // The name of the pid file tells which unit this pppd has, and so which interface to make.
    // Nothing is reported from it yet, since ppp0 does not exist.
    ASSERT_TRUE(WaitFor([this] { return std::filesystem::exists(RunFolder() / "ppp0.pid"); }, 10s));
    ASSERT_TRUE(tovisk::test::AddInterface("ppp0"));
    ASSERT_TRUE(tovisk::test::Ip("link set ppp0 up"));
    // Up without an address is not yet connected.
    std::this_thread::sleep_for(300ms);
    // OpenPort comes from the start itself. Without messages the steps between are not reported,
    // and the link later goes straight to Connected.
    EXPECT_EQ(Reports::States(), (std::vector<RASCONNSTATE>{RASCS_OpenPort}));
    ASSERT_TRUE(tovisk::test::Ip("addr add 10.64.12.7/32 dev ppp0"));
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    EXPECT_EQ(Reports::Get().back(), (Report{RASCS_Connected, 0}));
    const pid_t pid = StandIn();
    HangUp();
    EXPECT_TRUE(WaitFor([pid] { return Gone(pid); }, 10s));
    // The network namespace is shared by the tests of this program, and others make a ppp0 of
    // their own.
    tovisk::test::Ip("link del ppp0");
}

// Another pppd's pid file and interface say nothing about this dial.
TEST_F(PppdBackendTest, OtherPppdsInterfaceIsNotThisLink) {
    if (!tovisk::test::PrivateNetwork::Made()) {
        GTEST_SKIP() << "needs root, for a private network namespace with a dummy interface";
    }
    // The file gives the process id and then the interface. Process 1 is not the pppd started
    // here, so neither the file nor the address may count for this dial, though both are in place
    // before it starts.
    std::ofstream(RunFolder() / "ppp0.pid") << "1\nppp0\n";
    ASSERT_TRUE(tovisk::test::AddUpInterface("ppp0", "10.64.12.8/32"));
    ASSERT_EQ(Dial(L"no-kernel-ppp"), 0u);
    ASSERT_TRUE(
        Reports::WaitUntil([](const auto& reports) { return !reports.empty() && reports.back().error; }));
    // The dial ends with its own error. Had the foreign interface been taken for this link,
    // Connected would have been reported.
    EXPECT_EQ(Reports::Get().back(), (Report{RASCS_OpenPort, ERROR_NO_KERNEL_PPP}));
    HangUp();
    tovisk::test::Ip("link del ppp0");
}

// A pppd left running by an earlier run: this test starts it itself, as that run would have, and
// it is found, shown connected, timed from its own start and hung up.
TEST_F(PppdBackendTest, PppdOfAnEarlierRunIsTakenOnAndHungUp) {
    if (!tovisk::test::PrivateNetwork::Made()) {
        GTEST_SKIP() << "needs root, for a private network namespace with a dummy interface";
    }
    // The boot time that the start is counted from has whole seconds.
    const auto before = std::chrono::system_clock::now() - 2s;
    // The words "ipparam" and "tovisk" are the mark by which the process is recognised as one of
    // ours, and the path after "file" gives the entry. There is no logfd, so the link can be
    // judged just by its pid file and interface.
    std::vector<std::string> words{(m_folder.Path() / "pppd").string(),
                                   "file",
                                   std::string(TOVISK_FIXTURES) + "/pppd-peers/silent",
                                   "nodetach",
                                   "ipparam",
                                   "tovisk"};
    const pid_t earlier = tovisk::test::SpawnProgram(words);
    ASSERT_GT(earlier, 0);
    ASSERT_TRUE(WaitFor([this] { return std::filesystem::exists(RunFolder() / "ppp0.pid"); }, 10s));
    std::atomic<HRASCONN> adopted{nullptr};
    SYSTEMTIME started{};
    // Not yet up: nothing to take on.
    EXPECT_FALSE(pppd::AdoptEarlierLink(&Reports::Notifier, &adopted, &started));
    ASSERT_TRUE(tovisk::test::AddUpInterface("ppp0", "10.64.12.7/32"));
    ASSERT_TRUE(pppd::AdoptEarlierLink(&Reports::Notifier, &adopted, &started));
    const auto after = std::chrono::system_clock::now() + 1s;
    ASSERT_NE(adopted.load(), nullptr);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    // The steps before Connected are not played back, as the link was already up when it was taken
    // on.
    EXPECT_EQ(Reports::Get(), (std::vector<Report>{{RASCS_Connected, 0}}));
    RASCONNSTATUSW status{};
    status.dwSize = sizeof(status);
    ASSERT_EQ(RasGetConnectStatusW(adopted, &status), 0u);
    EXPECT_EQ(status.rasconnstate, RASCS_Connected);
    // Its start is the process's, to the clock tick.
    FILETIME stamp{};
    ASSERT_TRUE(SystemTimeToFileTime(&started, &stamp));
    // FILETIME counts steps of 100 ns from 1601. Its two halves are put together, the distance to
    // 1970 is taken off, and a division by 10 gives microseconds: 10000000 steps are 1000000
    // microseconds, one second.
    const auto startedAt = std::chrono::system_clock::time_point(std::chrono::microseconds(
        ((static_cast<std::uint64_t>(stamp.dwHighDateTime) << 32 | stamp.dwLowDateTime) -
         116444736000000000ULL) /
        10));
    EXPECT_GE(startedAt, before);
    EXPECT_LE(startedAt, after);
    // Once taken on, it is not found again.
    std::atomic<HRASCONN> twice{nullptr};
    // The process still runs and still bears the mark, so it is the connection already held that
    // must keep it from being taken on twice.
    EXPECT_FALSE(pppd::AdoptEarlierLink(&Reports::Notifier, &twice, &started));

    ASSERT_EQ(RasHangUpW(adopted), 0u);
    int waitStatus = 0;
    // This test started the process and is its parent, so it has to reap it; until then a zombie
    // would keep its /proc entry.
    ASSERT_EQ(waitpid(earlier, &waitStatus, 0), earlier);
    // Status 5 is pppd's own for an end by a signal such as SIGTERM. It shows a normal exit after
    // the hang-up, not a kill.
    EXPECT_TRUE(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 5);
    tovisk::test::Ip("link del ppp0");
}

TEST_F(PppdBackendTest, MissingPeerDeviceIsReplacedByTheSticksModemPort) {
    const std::string port = (m_folder.Path() / "ttyUSB3").string();
    std::ofstream(port) << "";
    pppd::SetModemPort(port);
    // The result and the note are taken first and the modem port is reset before any check, since
    // the port is a setting of the whole process and a failed ASSERT would leave it set.
    const DWORD result = Dial(L"stale-device");
    const std::wstring note = pppd::LastDialNote();
    pppd::SetModemPort("");
    ASSERT_EQ(result, 0u);
    EXPECT_NE(note.find(L"the peer file's /dev/ttyUSB97 does not exist"), std::wstring::npos);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    const std::string commandLine = ReadWhole("/proc/" + std::to_string(StandIn()) + "/cmdline");
    // Each argument in cmdline ends with a NUL, so the text must end with the port and one NUL for
    // the port to be the last argument.
    EXPECT_TRUE(commandLine.ends_with(port + std::string(1, '\0'))) << commandLine;
}

TEST_F(PppdBackendTest, StatisticsComeFromTheInterfaceCounters) {
    // Laid out like the system's own folder of interfaces, with one file for each counter below
    // the interface's name; SetUp has pointed the backend at "net".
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
    // The value is 2^32 + 5400, so a count kept in 32 bits would give 5400 here.
    EXPECT_EQ(statistics.dwBytesRcved, 4294972696u);

    // With the interface gone the call must fail, as zeros would look like a link that has carried
    // nothing.
    std::filesystem::remove_all(m_folder.Path() / "net");
    EXPECT_EQ(RasGetConnectionStatistics(m_connection, &statistics), ERROR_STATISTICS_UNAVAILABLE);
}

}  // namespace
}  // namespace tovisk::ras
