// A stick pulled out and put back while the window runs: the driver goes and the fields read as
// without a modem, a connection the stick carried is recorded once, a stick plugged in later is
// found as at start-up, and nothing of a driver is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "atlines/status_codes.h"
#include "dialup/Dialup.h"
#include "modem/Modem.h"
#include "ras/SimulatedRas.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/TrayIcon.h"
#include "ui/TrayMessages.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
namespace sim = tovisk::ras::sim;

std::size_t EntriesOf(const char* folder) {
    const auto entries = std::filesystem::directory_iterator(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

struct ProcessCounts {
    std::size_t threads;
    std::size_t descriptors;

    bool operator==(const ProcessCounts&) const = default;
};

// Qt paints with a pool of worker threads of its own, which come and go by themselves, each with
// the descriptor of its event dispatcher: they are left out.
std::size_t QtPoolThreads() {
    std::size_t pooled = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        pooled += name == "Thread (pooled)" ? 1 : 0;
    }
    return pooled;
}

ProcessCounts Counts() {
    const std::size_t pooled = QtPoolThreads();
    return {EntriesOf("/proc/self/task") - pooled, EntriesOf("/proc/self/fd") - pooled};
}

// What a person may wait for a stick plugged back in, from the device list naming it: the devices'
// quiet time, the probe (at most its 2 s bound) and the driver's start-up answers.
constexpr int kPlugBackMs = 5000;

// The counts to come back to. The thread checker's runtime starts a thread of its own along with
// the process's first thread, which is therefore made and ended before they are taken.
ProcessCounts Baseline() {
    std::thread([] {}).join();
    return Counts();
}

// Threads end, and their descriptors close, a moment after the calls that stopped them return. A
// thread of the libraries' own pools that was there at the baseline may end meanwhile, so fewer
// threads than then are no leak; more are.
testing::AssertionResult CountsSettleAt(const ProcessCounts& expected) {
    const auto settled = [&] {
        const ProcessCounts now = Counts();
        return now.threads <= expected.threads && now.descriptors == expected.descriptors;
    };
    if (seams::RunUntil(settled, 10000)) {
        return testing::AssertionSuccess();
    }
    const ProcessCounts now = Counts();
    return testing::AssertionFailure()
           << now.threads << " threads and " << now.descriptors << " descriptors instead of "
           << expected.threads << " and " << expected.descriptors;
}

class Unplug : public DesktopTest {
protected:
    bool Identified(const CMyToviskDlg& window) const {
        return window.m_pModem != nullptr && TextOf(window.m_manufacturer) == L"huawei" &&
               TextOf(window.m_apn) == L"internet" && window.m_operator.m_text == L"vodafone ES";
    }

    // Every field a stick fills reads as without a modem, and the tray shows no network.
    static void ExpectNoModemShown(const CMyToviskDlg& window) {
        EXPECT_EQ(window.m_pModem, nullptr);
        EXPECT_EQ(window.m_operator.m_text, L"NA");
        for (const CStatic* field : {&window.m_port, &window.m_manufacturer, &window.m_model, &window.m_imei,
                                     &window.m_firmware, &window.m_hardware, &window.m_networkType}) {
            EXPECT_EQ(TextOf(*field), L"NA");
        }
        EXPECT_EQ(TextOf(window.m_signalQuality), L"No Signal");
        EXPECT_EQ(TextOf(window.m_signalPercent), L"0%");
        EXPECT_EQ(TextOf(window.m_apn), L"");
        const auto icon = tovisk::shell::testing::IconOf(window.m_hWnd, TRAY_ICON_ID);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->icon, window.m_pTrayIcon->m_icons[TrayIconSlot(NT_NONE, 0)]);
    }

    long Count(const std::string& line) const {
        const std::vector<std::string> log = LogLines();
        return std::count(log.begin(), log.end(), line);
    }
};

TEST_F(Unplug, AStickPluggedInLaterIsFoundAndPulledOutWhileConnectedEndsAsADropRecordedOnce) {
    ListNoDevices();
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_EQ(window.m_pModem, nullptr);
        const ProcessCounts before = Baseline();

        PlugStick();
        ASSERT_TRUE(seams::RunUntil([&] { return Identified(window); }, kPlugBackMs));
        EXPECT_EQ(window.m_profile.GetCount(), 1);
        EXPECT_EQ(TextOf(window.m_port), Wide(m_stick->PortPath()));
        // The operator's name shows with its network type in the tray.
        ASSERT_TRUE(seams::RunUntil([&] { return TextOf(window.m_networkType) != L"NA"; }, 20000));

        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        // Pulling the stick ends pppd's link as well.
        UnplugStick();
        sim::DropConnections(ERROR_DISCONNECTION);
        ASSERT_TRUE(seams::RunUntil(
            [&] { return window.m_pModem == nullptr && window.States().back() == RASCS_Disconnected; },
            20000));
        ExpectNoModemShown(window);
        EXPECT_EQ(window.ButtonText(), L"Connect");
        // The stick's threads and port, the driver's and the connection's are gone.
        EXPECT_TRUE(CountsSettleAt(before));
        EXPECT_TRUE(seams::SaveWindowImage(window.m_hWnd,
                                           std::string(TOVISK_BUILD_DIR) + "/main-window-unplugged.png"));
        // Applying needs a driver.
        window.m_apn.SetWindowText(L"bad\"name");
        seams::Click(window.m_applyApn.m_hWnd);
        seams::Click(window.GetDlgItem(IDC_APPLY_NETWORK)->m_hWnd);
    });
    EXPECT_EQ(HistoryLines().size(), 1u);
    EXPECT_EQ(Count("Error : Modem removed"), 1);
    // The first search was the start-up's, with its box; the second found the stick.
    EXPECT_EQ(Count("Info : Searching for modem"), 2);
    EXPECT_EQ(Count("Info : Creating a Huawei Modem"), 1);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, L"No Modem Found!!");
    EXPECT_EQ(Boxes()[1].text, L"The modem hung up");
}

TEST_F(Unplug, FiveTimesOutAndInLeaveTheThreadsAndDescriptorsAsTheyWere) {
    PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_TRUE(seams::RunUntil([&] { return Identified(window); }, 20000));
        const ProcessCounts before = Baseline();
        for (int cycle = 1; cycle <= 5; ++cycle) {
            UnplugStick();
            ASSERT_TRUE(seams::RunUntil([&] { return window.m_pModem == nullptr; }, 20000)) << cycle;
            ExpectNoModemShown(window);
            PlugStick();
            ASSERT_TRUE(seams::RunUntil([&] { return Identified(window); }, kPlugBackMs)) << cycle;
            EXPECT_EQ(Count("Error : Modem removed"), cycle);
        }
        EXPECT_TRUE(CountsSettleAt(before));
    });
    // No search after start-up that found nothing said so in a box.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Count("Info : Searching for modem"), 6);
}

TEST_F(Unplug, AStickGoneBeforeTheSearchLeavesItFindingNothingWithoutABox) {
    ListNoDevices();
    CWatchedWindow window;
    Run(window, [&] {
        PlugStick();
        ASSERT_TRUE(seams::RunUntil([&] { return seams::TimerRunning(window.m_hWnd, DEVICE_QUIET_TIMER); }));
        UnplugStick();
        ASSERT_TRUE(seams::RunUntil([&] { return Count("Error: No Modem Found") == 2; }, 20000));
        EXPECT_EQ(window.m_pModem, nullptr);
        EXPECT_FALSE(seams::TimerRunning(window.m_hWnd, DEVICE_QUIET_TIMER));
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"No Modem Found!!");
}

}  // namespace
}  // namespace ui_test
