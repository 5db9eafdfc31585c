// The udev source as the machine gives it, on a faked sysfs and uevent socket (umockdev's
// testbed; the program runs under umockdev-wrapper): the device watch hears a stick's tty come and
// go, discovery lists it, and a stick still in storage mode or working as a network adapter is
// told of until it switches.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "setupapi/SerialDeviceMonitor.h"
#include "setupapi/StorageModeIds.h"
#include "setupapi/UdevDevices.h"
#include "setupapi/UsbSticks.h"
#include "support/ScopedDiscovery.h"
// Last: glib defines TRUE and FALSE as macros, which the layer's own headers define as constants.
#include <umockdev.h>

namespace {

using tovisk::setupapi::ListUdevDevices;
using tovisk::setupapi::ListUnreadySticks;
using tovisk::setupapi::SerialDevice;
using tovisk::setupapi::SerialDeviceMonitor;
using tovisk::setupapi::UnreadyStick;

const std::string kSticks = TOVISK_FIXTURES "/udev-sticks/";
constexpr const wchar_t* kPcUi = L"HUAWEI Mobile Connect - 3G PC UI Interface";

// The monitor has news within a bound that only catches a hang; then it is quiet again.
bool HearsChange(SerialDeviceMonitor& monitor) {
    pollfd watched{monitor.Descriptor(), POLLIN, 0};
    if (::poll(&watched, 1, 10000) != 1) {
        return false;
    }
    return monitor.TakeChanges();
}

struct TestbedDeleter {
    void operator()(UMockdevTestbed* testbed) const { g_object_unref(testbed); }
};

class UdevTestbed : public ::testing::Test {
protected:
    void SetUp() override {
        m_testbed.reset(umockdev_testbed_new());
        ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper";
    }

    // Adds a udev record of a real stick and announces each of its devices, parents first, as the
    // kernel does on a plug-in.
    std::vector<std::string> Plug(const std::string& record) {
        GError* error = nullptr;
        std::vector<std::string> before = Syspaths();
        EXPECT_TRUE(umockdev_testbed_add_from_file(m_testbed.get(), (kSticks + record).c_str(), &error))
            << (error != nullptr ? error->message : record);
        g_clear_error(&error);
        std::vector<std::string> added;
        for (const std::string& path : Syspaths()) {
            if (std::find(before.begin(), before.end(), path) == before.end()) {
                added.push_back(path);
            }
        }
        std::sort(added.begin(), added.end());
        for (const std::string& path : added) {
            umockdev_testbed_uevent(m_testbed.get(), path.c_str(), "add");
        }
        return added;
    }

    // Takes a plugged record's devices away again, children first.
    void Unplug(std::vector<std::string> devices) {
        std::sort(devices.rbegin(), devices.rend());
        for (const std::string& path : devices) {
            umockdev_testbed_uevent(m_testbed.get(), path.c_str(), "remove");
        }
        umockdev_testbed_remove_device(m_testbed.get(), devices.back().c_str());
    }

    std::vector<std::string> Syspaths() const {
        std::vector<std::string> paths;
        const std::string root = umockdev_testbed_get_sys_dir(m_testbed.get());
        std::error_code error;
        for (auto entry = std::filesystem::recursive_directory_iterator(root + "/devices", error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->is_regular_file() && entry->path().filename() == "uevent") {
                paths.push_back(entry->path().parent_path().string().substr(root.size() - 4));
            }
        }
        return paths;
    }

    std::unique_ptr<UMockdevTestbed, TestbedDeleter> m_testbed;
    ScopedUdevSource m_udev{true};
    ScopedDeviceList m_noList{""};
    // The machine's own pack is not read: the built-in table is what these sticks need.
    ScopedSetting<std::string> m_noPack{tovisk::setupapi::SetStorageModePackPath,
                                        tovisk::setupapi::StorageModePackPath, ""};
};

TEST_F(UdevTestbed, AStickPluggedInWhileWatchingIsHeardAndListedAndItsRemovalToo) {
    SerialDeviceMonitor monitor;
    ASSERT_GE(monitor.Descriptor(), 0);
    EXPECT_TRUE(ListUdevDevices().empty());

    const std::vector<std::string> stick = Plug("huawei-e3131-1506.umockdev");
    EXPECT_TRUE(HearsChange(monitor));
    const std::vector<SerialDevice> listed = ListUdevDevices();
    EXPECT_NE(std::find(listed.begin(), listed.end(), SerialDevice{L"ttyUSB1", kPcUi}), listed.end());
    EXPECT_TRUE(ListUnreadySticks().empty());

    Unplug(stick);
    EXPECT_TRUE(HearsChange(monitor));
    EXPECT_TRUE(ListUdevDevices().empty());
}

TEST_F(UdevTestbed, AStickInStorageModeIsToldUntilItSwitchesAndItsModemPortsAreHeard) {
    SerialDeviceMonitor monitor;
    const std::vector<std::string> storage = Plug("huawei-e1550-1446-storage.umockdev");
    // The storage-mode device has no tty: the watch has nothing to say of it.
    pollfd watched{monitor.Descriptor(), POLLIN, 0};
    if (::poll(&watched, 1, 200) == 1) {
        EXPECT_FALSE(monitor.TakeChanges());
    }
    EXPECT_EQ(ListUnreadySticks(),
              (std::vector<UnreadyStick>{{UnreadyStick::Kind::StorageMode, "12d1:1446", "HUAWEI Mobile"}}));
    EXPECT_TRUE(ListUdevDevices().empty());

    // The switch: the storage device goes, the modem comes with its ports.
    Unplug(storage);
    Plug("huawei-e3131-1506.umockdev");
    EXPECT_TRUE(HearsChange(monitor));
    EXPECT_TRUE(ListUnreadySticks().empty());
    const std::vector<SerialDevice> listed = ListUdevDevices();
    EXPECT_NE(std::find(listed.begin(), listed.end(), SerialDevice{L"ttyUSB1", kPcUi}), listed.end());
}

TEST_F(UdevTestbed, OnlyTheSupportedMakersSticksAreToldOf) {
    Plug("zte-mf626-2000-storage.umockdev");
    Plug("huawei-e3131-14db-hilink.umockdev");
    Plug("realtek-8153-ether.umockdev");
    Plug("ch340-serial.umockdev");
    std::vector<UnreadyStick> sticks = ListUnreadySticks();
    std::sort(sticks.begin(), sticks.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(sticks, (std::vector<UnreadyStick>{
                          {UnreadyStick::Kind::NetworkAdapter, "12d1:14db", "HUAWEI HiLink"},
                          {UnreadyStick::Kind::StorageMode, "19d2:2000", "ZTE CDMA Technologies MSM"},
                      }));
}

TEST_F(UdevTestbed, WithTheUdevSourceOffNoStickIsListed) {
    Plug("huawei-e1550-1446-storage.umockdev");
    ScopedUdevSource off(false);
    EXPECT_TRUE(ListUnreadySticks().empty());
}

}  // namespace
