// A pppd that an earlier run left up is taken on when the phonebook is loaded: the owner hears
// "connected", the connection is timed from that pppd's start, and the hang-up ends it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dialup/Dialup.h"
#include "dialup/PhonebookEntries.h"
#include "ras/PppdRas.h"
#include "ras/RasBackend.h"
#include "support/DialupTestSupport.h"
#include "support/PrivateNetwork.h"
#include "support/SpawnProgram.h"

namespace tovisk::dialup::test {
namespace {

using namespace std::chrono_literals;

[[maybe_unused]] testing::Environment* const kPrivateNetwork =
    testing::AddGlobalTestEnvironment(new tovisk::test::PrivateNetwork);

std::uint64_t Stamp(const SYSTEMTIME& time) {
    FILETIME stamp{};
    SystemTimeToFileTime(&time, &stamp);
    return static_cast<std::uint64_t>(stamp.dwHighDateTime) << 32 | stamp.dwLowDateTime;
}

class EarlierConnectionTest : public testing::Test {
protected:
    void SetUp() override {
        if (!tovisk::test::PrivateNetwork::Made()) {
            GTEST_SKIP() << "needs root, for a private network namespace with a dummy interface";
        }
        ResetDialupState();
        tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Pppd);
        tovisk::ras::SetPeersFolder(TOVISK_FIXTURES "/pppd-peers");
        std::filesystem::create_directories(RunFolder());
        tovisk::ras::pppd::SetRunFolder(RunFolder().string());
    }
    void TearDown() override {
        ResetDialupState();
        if (m_earlier > 0) {
            kill(m_earlier, SIGKILL);
            waitpid(m_earlier, nullptr, 0);
        }
        tovisk::ras::pppd::SetRunFolder("/var/run");
        tovisk::ras::SetPeersFolder("");
        tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
        tovisk::test::Ip("link del ppp0");
    }

    std::filesystem::path RunFolder() const { return m_work.Path() / "run"; }

    // The stand-in pppd, marked as this program marks its pppds, with its link up.
    void StartEarlierPppd() {
        m_earlier = tovisk::test::SpawnProgram({"/usr/bin/env", "PPPD_STANDIN_RUNDIR=" + RunFolder().string(),
                                                "/bin/sh", std::string(TOVISK_FIXTURES) + "/pppd-standin",
                                                "file", std::string(TOVISK_FIXTURES) + "/pppd-peers/silent",
                                                "nodetach", "ipparam", "tovisk"});
        ASSERT_GT(m_earlier, 0);
        for (int i = 0; i < 500 && !std::filesystem::exists(RunFolder() / "ppp0.pid"); ++i) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(std::filesystem::exists(RunFolder() / "ppp0.pid"));
        ASSERT_TRUE(tovisk::test::AddUpInterface("ppp0", "10.64.12.7/32"));
    }

    WorkFolder m_work;
    OwnerWindow m_owner;
    pid_t m_earlier = -1;
};

TEST_F(EarlierConnectionTest, LoadTakesItOnAndHangUpEndsIt) {
    SYSTEMTIME before{};
    GetSystemTime(&before);
    StartEarlierPppd();
    std::this_thread::sleep_for(1100ms);

    CPhonebookEntries entries;
    ASSERT_EQ(entries.Load(m_owner.Wnd()), 1);
    ASSERT_TRUE(m_owner.PumpUntil(WM_DIAL_PROGRESS, [](const std::vector<Message>& messages) {
        return !messages.empty() && messages.back().wParam == RASCS_Connected;
    }));
    EXPECT_TRUE(g_bConnected);
    EXPECT_NE(g_hRasConn.load(), nullptr);
    EXPECT_NE(m_work.Log().find("Info : Connection of an earlier run taken on\n"), std::string::npos);

    // Stamped with the pppd's start, which came before the load; only once.
    SYSTEMTIME started{};
    GetConnectTime(&started);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    constexpr std::uint64_t kSecond = 10'000'000;
    // The boot time that the start is counted from has whole seconds.
    EXPECT_GE(Stamp(started) + 2 * kSecond, Stamp(before));
    EXPECT_LT(Stamp(started), Stamp(now) - kSecond);
    SYSTEMTIME later{};
    GetConnectTime(&later);
    EXPECT_GE(Stamp(later), Stamp(now));

    // A second load while connected takes nothing more on.
    ASSERT_EQ(entries.Load(m_owner.Wnd()), 1);

    ASSERT_EQ(HangUp(), 1);
    int status = 0;
    ASSERT_EQ(waitpid(m_earlier, &status, 0), m_earlier);
    m_earlier = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
}

}  // namespace
}  // namespace tovisk::dialup::test
