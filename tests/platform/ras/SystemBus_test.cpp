// The question to the message bus against a private bus daemon of the test, where a helper owns
// the name or not, and against sockets that are not a bus.
#include "ras/SystemBus.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/RasTestSupport.h"
#include "support/SpawnProgram.h"

namespace tovisk::ras {
namespace {

using namespace std::chrono_literals;

// The helper script in the test below spells out the same name, so the two must change together.
constexpr const char* kModemManager = "org.freedesktop.ModemManager1";
// Debian's own interpreter, which has python3-dbus.
constexpr const char* kPython = "/usr/bin/python3";

// The check matters because kill with -1 would signal every process it may, and with 0 the whole
// process group. Waiting afterwards reaps the child.
void End(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Polls for up to 200 times 50 ms, about 10 s plus the time the checks take. The condition is
// asked once more at the end, so it must be repeatable.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// Gives each test its own bus daemon on a socket in a temporary folder and points the code under
// test at it.
class SystemBusTest : public testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/dbus-daemon", X_OK) != 0 || access(kPython, X_OK) != 0) {
            // Skipping leaves SetUp here, but TearDown still runs; both pids are then -1 and End
            // does nothing.
            GTEST_SKIP() << "needs dbus-daemon and python3-dbus (scripts/setup.sh installs them)";
        }
        m_daemon = tovisk::test::SpawnProgram({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                               "--address=unix:path=" + Socket()});
        // The daemon creates its socket some time after it was started, so asking earlier could
        // find no bus.
        ASSERT_TRUE(WaitFor([this] { return std::filesystem::exists(Socket()); }));
        SetSystemBusSocket(Socket());
    }
    void TearDown() override {
        // The socket path is a process-wide setting that outlives the fixture, so the usual one is
        // put back.
        SetSystemBusSocket("/run/dbus/system_bus_socket");
        End(m_owner);
        End(m_daemon);
    }

    std::string Socket() const { return (m_folder.Path() / "bus").string(); }

    test::TempFolder m_folder;
    pid_t m_daemon = -1;
    pid_t m_owner = -1;
};

TEST_F(SystemBusTest, SaysWhetherTheNameHasAnOwner) {
    EXPECT_FALSE(SystemBusHasOwner(kModemManager));
    // The helper sleeps to keep its connection open, because the bus drops a name when its owner
    // disconnects. TearDown ends it well before the 60 s are over.
    m_owner = tovisk::test::SpawnProgram({kPython, "-c",
                                          "import dbus, sys, time\n"
                                          "bus = dbus.bus.BusConnection('unix:path=" +
                                              Socket() +
                                              "')\n"
                                              "bus.request_name('org.freedesktop.ModemManager1')\n"
                                              "time.sleep(60)\n"});
    ASSERT_TRUE(WaitFor([] { return SystemBusHasOwner(kModemManager); }));
    // A bus with one owned name must still say no for another.
    EXPECT_FALSE(SystemBusHasOwner("org.freedesktop.Nobody"));
}

// No bus, and a socket that takes the connection but never answers: no, and no hang.
TEST(SystemBus, WithoutAnAnsweringBusTheAnswerIsNo) {
    test::TempFolder folder;
    SetSystemBusSocket((folder.Path() / "absent").string());
    EXPECT_FALSE(SystemBusHasOwner(kModemManager));
    SetSystemBusSocket("");
    EXPECT_FALSE(SystemBusHasOwner(kModemManager));

    // The socket listens but nothing accepts. The kernel completes the connection from the
    // backlog, so the question is sent and no reply ever comes.
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder.Path() / "silent").string();
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 1), 0);
    SetSystemBusSocket(path);
    EXPECT_FALSE(SystemBusHasOwner(kModemManager));
    close(silent);
    SetSystemBusSocket("/run/dbus/system_bus_socket");
}

}  // namespace
}  // namespace tovisk::ras
