// The real /usr/sbin/pppd takes the arguments the program gives it, from the desktop user's side:
// run as an unprivileged caller in group dip, with the test's peer files bound over
// /etc/ppp/peers and /etc/chatscripts in a private mount namespace (the machine's own stay as they
// are), the device a pseudo-terminal. Without kernel PPP pppd stops right after its options with
// exit 4; an option it refused would be exit 2. As root with the /dev/ppp shim, `dryrun` shows
// where each option came from.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ras/PeerFile.h"
#include "ras/RasBackend.h"
#include "ras/detail/Peers.h"
#include "ras/detail/PppdProcess.h"
#include "support/RasTestSupport.h"

namespace tovisk::ras::detail {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPppd = "/usr/sbin/pppd";
constexpr const char* kPassword = "not-a-real-secret";
// Binds the test's folders over the machine's inside the namespace, then runs the rest.
constexpr std::string_view kBindAndRun =
    "mount --bind \"$1\" /etc/ppp/peers && mount --bind \"$2\" /etc/chatscripts && "
    "mount --bind \"$3\" /etc/ppp/pap-secrets && shift 3 && exec \"$@\"";

struct PppdRun {
    int status = -1;
    std::string output;
};

// Runs `arguments` as SpawnPppd runs pppd and collects its output until it ends; a run that
// outlasts the bound is killed (pppd here never waits on anything for long).
PppdRun RunToEnd(const std::vector<std::string>& arguments, std::string_view password) {
    PppdRun run;
    PppdChild child;
    if (SpawnPppd(arguments, password, 3, child) != 0) {
        return run;
    }
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (child.output.Get() >= 0 && std::chrono::steady_clock::now() < until) {
        pollfd watched{child.output.Get(), POLLIN, 0};
        (void)poll(&watched, 1, 100);
        char buffer[4096];
        const ssize_t count = read(child.output.Get(), buffer, sizeof buffer);
        if (count > 0) {
            run.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            child.output.Reset();
        }
    }
    if (child.output.Get() >= 0) {
        kill(child.pid, SIGKILL);
    }
    int status = 0;
    if (waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    return run;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class RealPppdTest : public testing::Test {
protected:
    void SetUp() override {
        if (access(kPppd, F_OK) != 0) {
            GTEST_SKIP() << kPppd << " is not installed (scripts/setup.sh installs ppp)";
        }
        if (getuid() != 0) {
            GTEST_SKIP() << "needs root, to make a private mount namespace and an unprivileged caller";
        }
        if (RunToEnd({"/usr/bin/unshare", "-m", "/bin/true"}, "").status != 0) {
            GTEST_SKIP() << "unshare -m is not permitted here (a container without CAP_SYS_ADMIN)";
        }
        const group* dip = getgrnam("dip");
        ASSERT_NE(dip, nullptr) << "the ppp package makes the group dip";
        m_dip = dip->gr_gid;
        m_terminal = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_terminal, 0);
        ASSERT_EQ(grantpt(m_terminal), 0);
        ASSERT_EQ(unlockpt(m_terminal), 0);
        m_device = ptsname(m_terminal);
        std::filesystem::create_directories(m_folder.Path() / "peers");
        std::filesystem::create_directories(m_folder.Path() / "chatscripts");
        std::ofstream(m_folder.Path() / "chatscripts" / "gprs") << "'' AT\nOK ATD*99#\nCONNECT ''\n";
        std::ofstream(m_folder.Path() / "pap-secrets") << "\"web\" * \"pap secret\"\n";
        std::filesystem::permissions(
            m_folder.Path() / "pap-secrets",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    void TearDown() override {
        if (m_terminal >= 0) {
            close(m_terminal);
        }
    }

    // The fixture's peer file with the pseudo-terminal for its device, as /etc/ppp/peers/`name`.
    PeerFacts InstallPeer(const std::string& fixture, const std::string& name) {
        std::string text = ReadWhole(std::string(TOVISK_FIXTURES "/peer-files/") + fixture);
        const std::string stick = "/dev/ttyUSB0";
        text.replace(text.find(stick), stick.size(), m_device);
        std::ofstream(m_folder.Path() / "peers" / name) << text;
        return ReadPeerFacts(text);
    }

    // pppd with the program's own arguments for the entry, inside the namespace, run by `caller`
    // (the words that start pppd under another identity or with an environment).
    PppdRun Dial(const std::string& entry, const PeerFacts& facts, const std::string& user, bool password,
                 const std::vector<std::string>& caller, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments{"/usr/bin/unshare",
                                           "-m",
                                           "/bin/sh",
                                           "-c",
                                           std::string(kBindAndRun),
                                           "sh",
                                           (m_folder.Path() / "peers").string(),
                                           (m_folder.Path() / "chatscripts").string(),
                                           (m_folder.Path() / "pap-secrets").string()};
        arguments.insert(arguments.end(), caller.begin(), caller.end());
        const std::vector<std::string> pppd =
            PppdArguments({kPppd, "/etc/ppp/peers", entry, user, password, 3}, facts);
        arguments.insert(arguments.end(), pppd.begin(), pppd.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunToEnd(arguments, password ? kPassword : "");
    }

    std::vector<std::string> DesktopUser() const {
        return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--groups=" + std::to_string(m_dip)};
    }
    static std::vector<std::string> RootWithShim() {
        return {"/usr/bin/env", std::string("LD_PRELOAD=") + TOVISK_DEVPPP_SHIM};
    }

    tovisk::ras::test::TempFolder m_folder;
    gid_t m_dip = 0;
    int m_terminal = -1;
    std::string m_device;
};

TEST_F(RealPppdTest, DesktopUserGetsPastTheOptions) {
    const PeerFacts readme = InstallPeer("readme-three", "three");
    const PeerFacts pppconfig = InstallPeer("pppconfig-style", "mobile");
    struct Case {
        const char* entry;
        const PeerFacts& facts;
        const char* user;
        bool password;
    };
    for (const Case& row : {Case{"three", readme, "web", true}, Case{"three", readme, "", false},
                            Case{"mobile", pppconfig, "", false}, Case{"mobile", pppconfig, "web", false}}) {
        const PppdRun run = Dial(row.entry, row.facts, row.user, row.password, DesktopUser());
        EXPECT_EQ(run.status, 4) << row.entry << " user '" << row.user << "'\n" << run.output;
        EXPECT_NE(run.output.find("Couldn't open the /dev/ppp device"), std::string::npos) << run.output;
    }
}

// The check above means something only if pppd would say so: the plugin from the desktop user's
// command line is refused.
TEST_F(RealPppdTest, PluginFromTheCommandLineIsRefused) {
    const PeerFacts readme = InstallPeer("readme-three", "three");
    const PppdRun run = Dial("three", readme, "", false, DesktopUser(), {"plugin", "passwordfd.so"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("using the plugin option requires root privilege"), std::string::npos);
}

TEST_F(RealPppdTest, DryRunShowsWhereEachOptionCameFrom) {
    const PeerFacts pppconfig = InstallPeer("pppconfig-style", "mobile");
    const PeerFacts readme = InstallPeer("readme-three", "three");

    PppdRun run = Dial("mobile", pppconfig, "", false, RootWithShim(), {"dryrun"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("user web\t\t# (from /etc/ppp/peers/mobile)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nopersist\t\t# (from command line)"), std::string::npos);
    EXPECT_NE(run.output.find("ipparam tovisk\t\t# (from command line)"), std::string::npos);
    EXPECT_EQ(run.output.find("passwordfd"), std::string::npos);

    run = Dial("three", readme, "typed user", true, RootWithShim(), {"dryrun"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("user typed user\t\t# (from command line)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("passwordfd 3\t\t# (from command line)"), std::string::npos);
    EXPECT_NE(run.output.find("lcp-echo-interval 30\t\t# (from command line)"), std::string::npos);
    EXPECT_EQ(run.output.find(kPassword), std::string::npos);
}

// A stick on the pseudo-terminal that answers the chat script: OK to AT, CONNECT to the dial.
class AnsweringStick {
public:
    explicit AnsweringStick(int terminal) : m_terminal(terminal), m_thread([this] { Answer(); }) {}
    ~AnsweringStick() {
        m_stop = true;
        m_thread.join();
    }
    AnsweringStick(const AnsweringStick&) = delete;
    AnsweringStick& operator=(const AnsweringStick&) = delete;

private:
    void Answer() {
        std::string heard;
        while (!m_stop) {
            pollfd watched{m_terminal, POLLIN, 0};
            if (poll(&watched, 1, 50) <= 0) {
                continue;
            }
            char buffer[256];
            const ssize_t count = read(m_terminal, buffer, sizeof buffer);
            if (count <= 0) {
                continue;
            }
            heard.append(buffer, static_cast<std::size_t>(count));
            for (std::size_t end; (end = heard.find('\r')) != std::string::npos; heard.erase(0, end + 1)) {
                const std::string command = heard.substr(0, end);
                const std::string reply = command.find("ATD") != std::string::npos ? "\r\nCONNECT 7200000\r\n"
                                          : command.find("AT") != std::string::npos ? "\r\nOK\r\n"
                                                                                    : "";
                (void)!write(m_terminal, reply.data(), reply.size());
            }
        }
    }

    const int m_terminal;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The whole dial through the Ras calls, with the real pppd and chat as root (the shim standing in
// for /dev/ppp): the chat script's progress comes in order, then pppd stops where this machine has
// no kernel PPP, at the line discipline ("Couldn't set tty to PPP discipline", exit 1).
TEST_F(RealPppdTest, DialRunsChatThenStopsAtTheLineDiscipline) {
    InstallPeer("readme-three", "three");
    std::ofstream(m_folder.Path() / "chatscripts" / "gprs") << "ABORT ERROR\n'' AT\nOK ATD*99#\nCONNECT ''\n";
    const auto wrapper = m_folder.Path() / "pppd-with-shim";
    std::ofstream(wrapper)
        << "#!/bin/sh\nexec /usr/bin/unshare -m /bin/sh -c 'mount --bind \"$1\" /etc/chatscripts && "
           "shift && exec /usr/bin/env LD_PRELOAD="
        << TOVISK_DEVPPP_SHIM << " " << kPppd << " \"$@\"' sh '" << (m_folder.Path() / "chatscripts").string()
        << "' \"$@\"\n";
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    tovisk::ras::SetPppdProgram(wrapper.c_str());
    tovisk::ras::SetPeersFolder((m_folder.Path() / "peers").c_str());
    SelectBackend(BackendKind::Pppd);
    test::Reports::Clear();
    AnsweringStick stick(m_terminal);
    HRASCONN connection = nullptr;
    const DWORD result = test::DialEntry(L"three", L"web", L"web", connection);
    tovisk::ras::SetPppdProgram("");
    tovisk::ras::SetPeersFolder("");
    ASSERT_EQ(result, 0u);
    ASSERT_TRUE(test::Reports::WaitUntil(
        [](const auto& reports) { return !reports.empty() && reports.back().error != 0; }, 60s));
    const std::vector<test::Report> expected{{RASCS_OpenPort, 0},
                                             {RASCS_PortOpened, 0},
                                             {RASCS_ConnectDevice, 0},
                                             {RASCS_DeviceConnected, 0},
                                             {RASCS_DeviceConnected, ERROR_PPPD_EXIT_BASE + 1}};
    EXPECT_EQ(test::Reports::Get(), expected);
    WCHAR text[256];
    ASSERT_EQ(RasGetErrorStringW(ERROR_PPPD_EXIT_BASE + 1, text, 256), 0u);
    EXPECT_STREQ(text, L"pppd stopped on a fatal error (pppd exit status 1)");
    RasHangUpW(connection);
}

}  // namespace
}  // namespace tovisk::ras::detail
