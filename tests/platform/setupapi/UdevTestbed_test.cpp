// The udev source as the machine gives it, on a faked sysfs and uevent socket (umockdev's
// testbed; the program runs under umockdev-wrapper): the device watch hears a stick's tty come and
// go, discovery lists it, and a stick still in storage mode or working as a network adapter is
// told of until it switches.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setupapi/SerialDeviceMonitor.h"
#include "setupapi/StorageModeIds.h"
#include "setupapi/UdevDevices.h"
#include "setupapi/UsbSticks.h"
#include "support/ScopedDiscovery.h"
// Last: see there.
#include "support/FakeUdev.h"

namespace {

using tovisk::setupapi::ListUdevDevices;
using tovisk::setupapi::ListUnreadySticks;
using tovisk::setupapi::SerialDevice;
using tovisk::setupapi::SerialDeviceMonitor;
using tovisk::setupapi::UnreadyStick;

constexpr const wchar_t* kPcUi = L"HUAWEI Mobile Connect - 3G PC UI Interface";

// The monitor has news within a bound that only catches a hang; then it is quiet again.
bool HearsChange(SerialDeviceMonitor& monitor) {
    pollfd watched{monitor.Descriptor(), POLLIN, 0};
    if (::poll(&watched, 1, 10000) != 1) {
        return false;
    }
    return monitor.TakeChanges();
}

class UdevTestbed : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FakeUdev::Active()) << "run under umockdev-wrapper"; }

    std::vector<std::string> Plug(const std::string& record) {
        std::vector<std::string> devices = m_udev.Plug(record);
        EXPECT_FALSE(devices.empty()) << record;
        return devices;
    }
    void Unplug(const std::vector<std::string>& devices) { m_udev.Unplug(devices); }

    FakeUdev m_udev;
    ScopedUdevSource m_udevSource{true};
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
    // It has no tty, yet it is news: discovery can tell why it finds no modem.
    EXPECT_TRUE(HearsChange(monitor));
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
    SerialDeviceMonitor monitor;
    // Another USB device that comes, with no tty, is none of the watch's business.
    Plug("realtek-8153-ether.umockdev");
    EXPECT_FALSE(monitor.TakeChanges());
    Plug("zte-mf626-2000-storage.umockdev");
    EXPECT_TRUE(HearsChange(monitor));
    Plug("huawei-e3131-14db-hilink.umockdev");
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
