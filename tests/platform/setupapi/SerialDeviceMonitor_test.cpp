#include "setupapi/SerialDeviceMonitor.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "setupapi/SetupApi.h"
#include "support/ScopedDiscovery.h"

using tovisk::setupapi::SerialDeviceMonitor;

namespace {

namespace fs = std::filesystem;

bool Readable(const SerialDeviceMonitor& monitor, int timeoutMs) {
    pollfd watched{monitor.Descriptor(), POLLIN, 0};
    return ::poll(&watched, 1, timeoutMs) == 1;
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

// The way tests and the demo unplug and plug back a simulated stick: its device list rewritten.
class SerialDeviceMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tovisk-monitor-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_list = m_folder / "devices.list";
        Write(m_list, kStick);
        m_listSetting.emplace(m_list);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Nothing is pending, and taking the changes finds none.
    static void ExpectQuiet(SerialDeviceMonitor& monitor) {
        EXPECT_FALSE(Readable(monitor, 0));
        EXPECT_FALSE(monitor.TakeChanges());
    }

    static constexpr const char* kStick = "/dev/pts/7\tHUAWEI Mobile Connect - 3G PC UI Interface\n";
    ScopedUdevSource m_noUdev{false};
    std::optional<ScopedDeviceList> m_listSetting;
    fs::path m_folder;
    fs::path m_list;
};

TEST_F(SerialDeviceMonitorTest, EveryRewriteOfTheListIsNoticedOnce) {
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const fs::path spare = m_folder / "devices.list.new";
    const Step steps[] = {
        {"rewritten in place", [&] { Write(m_list, ""); }},
        {"replaced by a rename", [&] { Write(spare, kStick), fs::rename(spare, m_list); }},
        // A watch on the file itself would have gone with the file the rename replaced.
        {"rewritten after the rename", [&] { Write(m_list, ""); }},
        {"replaced again", [&] { Write(spare, kStick), fs::rename(spare, m_list); }},
        {"renamed away", [&] { fs::rename(m_list, spare); }},
        {"renamed back", [&] { fs::rename(spare, m_list); }},
        {"deleted", [&] { fs::remove(m_list); }},
        {"created", [&] { Write(m_list, kStick); }},
        {"its folder removed", [&] { fs::remove_all(m_folder); }},
    };
    SerialDeviceMonitor monitor;
    ASSERT_GE(monitor.Descriptor(), 0);
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(Readable(monitor, 5000)) << step.name;
        EXPECT_TRUE(monitor.TakeChanges()) << step.name;
        ExpectQuiet(monitor);
    }
    // With the folder gone there is nothing left to watch, and nothing keeps the descriptor readable.
    fs::create_directory(m_folder);
    Write(m_list, kStick);
    ExpectQuiet(monitor);
}

TEST_F(SerialDeviceMonitorTest, ReadingTheListOrTouchingItsNeighboursChangesNothing) {
    SerialDeviceMonitor monitor;
    ExpectQuiet(monitor);
    // Discovery reads the list each time it runs: that must not look like a change, or every
    // search would call for the next.
    HDEVINFO list = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    ASSERT_NE(list, INVALID_HANDLE_VALUE);
    SetupDiDestroyDeviceInfoList(list);
    const fs::path neighbour = m_folder / "devices.list~";
    Write(neighbour, kStick);
    fs::rename(neighbour, m_folder / "other");
    fs::remove(m_folder / "other");
    // The folder's other files wake the loop, but are no change.
    EXPECT_FALSE(monitor.TakeChanges());
    ExpectQuiet(monitor);
    // Several changes before the loop comes round are taken at once.
    Write(m_list, "");
    Write(m_list, kStick);
    EXPECT_TRUE(monitor.TakeChanges());
    ExpectQuiet(monitor);
}

TEST_F(SerialDeviceMonitorTest, WithoutAWatchableListItWatchesNothing) {
    for (const char* setting : {"", "/nonexistent/tovisk/devices.list"}) {
        ScopedDeviceList list(setting);
        SerialDeviceMonitor monitor;
        EXPECT_GE(monitor.Descriptor(), 0);
        Write(m_list, "");
        ExpectQuiet(monitor);
    }
}

// This machine has no udev daemon: the udev part is there and hears nothing, and the list is
// watched as before. Where udev cannot be reached at all, the part is simply left out.
TEST_F(SerialDeviceMonitorTest, TheUdevPartNeverHidesTheList) {
    ScopedUdevSource udev(true);
    SerialDeviceMonitor monitor;
    ASSERT_GE(monitor.Descriptor(), 0);
    ExpectQuiet(monitor);
    Write(m_list, "");
    EXPECT_TRUE(Readable(monitor, 5000));
    EXPECT_TRUE(monitor.TakeChanges());
    ExpectQuiet(monitor);
}

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST_F(SerialDeviceMonitorTest, GivesBackEveryDescriptor) {
    ScopedUdevSource udev(true);
    const std::size_t before = OpenDescriptors();
    for (int i = 0; i < 5; ++i) {
        SerialDeviceMonitor monitor;
        Write(m_list, "");
        EXPECT_TRUE(monitor.TakeChanges());
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
