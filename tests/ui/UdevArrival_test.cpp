// Sticks plugged in while the window runs, as udev tells of them (umockdev's testbed; the program
// runs under umockdev-wrapper): one still in storage mode is told in the log and a notice, and once
// it has switched its control port is searched for.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "support/ScopedDiscovery.h"
// Last: see there.
#include "support/FakeUdev.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

constexpr const char* kStorageLine =
    "Info : HUAWEI Mobile (12d1:1446): the stick is still in storage mode: install usb-modeswitch, or it "
    "switches itself after a while";

class UdevArrival : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(FakeUdev::Active()) << "run under umockdev-wrapper";
        DesktopTest::SetUp();
        m_udevSource.emplace(true);
    }
    void TearDown() override {
        m_udevSource.reset();
        DesktopTest::TearDown();
    }
    long Count(const std::string& line) const {
        const std::vector<std::string> log = LogLines();
        return std::count(log.begin(), log.end(), line);
    }

    FakeUdev m_udev;
    std::optional<ScopedUdevSource> m_udevSource;
};

TEST_F(UdevArrival, AStickInStorageModeIsToldAndSearchedForAgainOnceItSwitches) {
    CWatchedWindow window;
    Run(window, [&] {
        const std::vector<std::string> storage = m_udev.Plug("huawei-e1550-1446-storage.umockdev");
        ASSERT_FALSE(storage.empty());
        ASSERT_TRUE(seams::RunUntil([&] { return Count(kStorageLine) == 1; }, 20000));
        EXPECT_EQ(window.m_pModem, nullptr);

        m_udev.Unplug(storage);
        ASSERT_FALSE(m_udev.Plug("huawei-e3131-1506.umockdev").empty());
        // The switched stick's PC UI port is found and tried.
        ASSERT_TRUE(seams::RunUntil([&] { return Count("Info : Modem Found") == 1; }, 20000));
        ASSERT_TRUE(seams::RunUntil([&] { return Count("Info : Searching for modem") == 3; }, 20000));
    });
    // The start-up's box found nothing to tell of, and the storage-mode stick got no box; the
    // switched stick's control port did, as a port that cannot be opened does (a faked device node).
    ASSERT_EQ(Boxes().size(), 2U);
    EXPECT_EQ(Boxes()[0].text, L"No Modem Found!!");
    EXPECT_TRUE(Boxes()[1].text.starts_with(L"Cannot open /dev/ttyUSB1: ")) << Boxes()[1].text.size();
    EXPECT_EQ(Count(kStorageLine), 1);
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "\tHUAWEI Mobile Connect - 3G PC UI Interface"), log.end());
}

TEST_F(UdevArrival, AStickThereAtStartInStorageModeIsNamedInTheBox) {
    m_udev.Plug("huawei-e1550-1446-storage.umockdev");
    CWatchedWindow window;
    Run(window, [] {});
    ASSERT_EQ(Boxes().size(), 1U);
    EXPECT_EQ(Boxes()[0].text, L"No Modem Found!!\n\n" + Wide(std::string(kStorageLine).substr(7)));
}

}  // namespace
}  // namespace ui_test
