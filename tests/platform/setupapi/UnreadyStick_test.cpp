// Sticks that are on the bus but no modems yet: the storage-mode ids (the built-in table, the
// mode-switch data's pack) and the choice between storage mode, network adapter and neither.
#include "setupapi/UnreadyStick.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "setupapi/StorageModeIds.h"

namespace {

namespace fs = std::filesystem;
using tovisk::setupapi::ClassifyUsbDevice;
using tovisk::setupapi::KnownStorageModeIds;
using tovisk::setupapi::ReadStorageModePack;
using tovisk::setupapi::StorageModeIdFromName;
using tovisk::setupapi::StorageModeIds;
using tovisk::setupapi::UnreadyStick;
using tovisk::setupapi::UsbDeviceProperties;
using Kind = UnreadyStick::Kind;

// Covers two steps that build on each other: gathering the ids of sticks still in storage mode,
// and sorting a USB device by its properties against such a set of ids. Ids come from a built-in
// table and from the file names inside a mode-switch pack, and are held as lower-case
// vendor:product text. The pack's path is state shared by the whole process, so the test that
// changes it puts the old one back. The classification cases pass their own set and depend on
// neither table nor pack.
const std::string kPack = TOVISK_FIXTURES "/usb-modeswitch/configPack.tar.gz";

TEST(StorageModeIds, FileNamesOfTheModeSwitchDataGiveTheirIds) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    // A leading ./ is dropped, letters are lowered and whatever follows a second colon is ignored,
    // so 05C6:1000:sVe=GT gives 05c6:1000. A short product part, a character after its four
    // digits, another separator, a non-hex letter or a real folder in front gives no id.
    const Case cases[] = {
        {"12d1:1446", "12d1:1446"},  {"./19d2:2000", "19d2:2000"}, {"05C6:1000:sVe=GT", "05c6:1000"},
        {"12d1:14", std::nullopt},   {"12d1:1f01x", std::nullopt}, {"12d1-1446", std::nullopt},
        {"g2d1:1446", std::nullopt}, {"README", std::nullopt},     {"sub/19d2:2000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorageModeIdFromName(c.name), c.id) << c.name;
    }
}

TEST(StorageModeIds, APackGivesTheIdsOfItsTopLevelFilesOnly) {
    // The whole set is compared, so an id picked up from a subfolder fails here just as a missing
    // one does.
    EXPECT_EQ(ReadStorageModePack(kPack), (StorageModeIds{"05c6:1000", "12d1:1446"}));
}

TEST(StorageModeIds, WhatIsNoReadablePackGivesNoIdsAndNeverBlocks) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tovisk-pack-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path fifo = folder / "fifo";
    // A plain open of a fifo for reading waits until somebody writes, and nobody does here, so a
    // reader that opens it that way would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pack cut short in its middle, and one that is no gzip at all.
    std::ifstream whole(kPack, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the reader opens it.
    std::ofstream(folder / "cut.tar.gz", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(folder / "text") << "12d1:1446\n";
    // Besides a missing file, a folder and a fifo, this tries a device that delivers zeros without
    // end, which a reader going on to the end of the file would never finish.
    for (const fs::path& path : {folder / "missing", folder, fifo, fs::path("/dev/zero")}) {
        EXPECT_TRUE(ReadStorageModePack(path).empty()) << path;
    }
    // The text holds a valid id as its content, yet only names of packed files count.
    EXPECT_TRUE(ReadStorageModePack(folder / "text").empty());
    // Whatever a damaged pack yields, it is a subset of the whole one's.
    for (const std::string& id : ReadStorageModePack(folder / "cut.tar.gz")) {
        EXPECT_TRUE(ReadStorageModePack(kPack).contains(id)) << id;
    }
    fs::remove_all(folder);
}

TEST(StorageModeIds, TheBuiltInTableHoldsWithoutThePackAndThePackAddsToIt) {
    const std::string previous = tovisk::setupapi::StorageModePackPath();
    tovisk::setupapi::SetStorageModePackPath("");
    const StorageModeIds builtIn = KnownStorageModeIds();
    for (const char* id : {"12d1:1446", "12d1:1f01", "19d2:2000"}) {
        EXPECT_TRUE(builtIn.contains(id)) << id;
    }
    // The fixture pack has this id and the table does not, so finding it after the path is set
    // proves that the pack was read.
    EXPECT_FALSE(builtIn.contains("05c6:1000"));
    // The new path must work on the next call, although the ids were already asked for once.
    tovisk::setupapi::SetStorageModePackPath(kPack);
    EXPECT_TRUE(KnownStorageModeIds().contains("05c6:1000"));
    // This id is in the table but not in the fixture pack, so it shows that the table survives the
    // merge; 12d1:1446 is in both and would prove nothing.
    EXPECT_TRUE(KnownStorageModeIds().contains("19d2:2000"));
    tovisk::setupapi::SetStorageModePackPath(previous);
}

TEST(UnreadyStick, StorageModeNetworkAdapterOrNeitherFromTheDevicesProperties) {
    const StorageModeIds ids{"12d1:1446", "19d2:2000"};
    // The parts are the device's own properties, one set of properties per interface, and whether
    // it has serial ports. The cases below borrow only the interfaces.
    const UsbDeviceProperties storageInterface{
        {}, {{{"DRIVER", "usb-storage"}, {"bInterfaceClass", "08"}}}, false};
    struct Case {
        const char* what;
        UsbDeviceProperties device;
        std::optional<UnreadyStick> stick;
    };
    // Serial ports rule out both kinds, even with a storage-mode id or a network driver. A network
    // driver alone is not enough either: 0bda with cdc_ether gives nothing, while 12d1 and 19d2
    // give an adapter. Names lose outer blanks and line ends and are cut at 64 characters:
    // "EvilError: forged" has 17, which leaves room for 47 of the 200 x.
    const Case cases[] = {
        {"Huawei in storage mode, from sysfs attributes",
         {{{"idVendor", "12d1"}, {"idProduct", "1446"}, {"product", "HUAWEI Mobile"}},
          storageInterface.interfaces,
          false},
         UnreadyStick{Kind::StorageMode, "12d1:1446", "HUAWEI Mobile"}},
        {"ZTE in storage mode, from the udev environment in upper case",
         {{{"ID_VENDOR_ID", "19D2"}, {"ID_MODEL_ID", "2000"}}, {}, false},
         UnreadyStick{Kind::StorageMode, "19d2:2000", ""}},
        {"a storage-mode id that already has its ports",
         {{{"idVendor", "12d1"}, {"idProduct", "1446"}}, {}, true},
         std::nullopt},
        {"HiLink with cdc_ether",
         {{{"idVendor", "12d1"}, {"idProduct", "14db"}, {"product", "  HUAWEI HiLink "}},
          {{{"DRIVER", "cdc_ether"}}, {{"DRIVER", "cdc_ether"}}},
          false},
         UnreadyStick{Kind::NetworkAdapter, "12d1:14db", "HUAWEI HiLink"}},
        {"ZTE with cdc_ncm",
         {{{"idVendor", "19d2"}, {"idProduct", "1405"}}, {{{"DRIVER", "cdc_ncm"}}}, false},
         UnreadyStick{Kind::NetworkAdapter, "19d2:1405", ""}},
        {"an NCM stick that also has serial ports is a modem",
         {{{"idVendor", "12d1"}, {"idProduct", "1506"}}, {{{"DRIVER", "huawei_cdc_ncm"}}}, true},
         std::nullopt},
        {"another maker's USB network adapter",
         {{{"idVendor", "0bda"}, {"idProduct", "8153"}}, {{{"DRIVER", "cdc_ether"}}}, false},
         std::nullopt},
        {"a Huawei device with neither",
         {{{"idVendor", "12d1"}, {"idProduct", "1001"}}, {}, false},
         std::nullopt},
        {"no ids", {{{"product", "HUAWEI Mobile"}}, storageInterface.interfaces, false}, std::nullopt},
        {"ids that are no hex numbers",
         {{{"idVendor", "12d1"}, {"idProduct", "14;b"}}, {}, false},
         std::nullopt},
        {"a product string with line ends and an endless length keeps one bounded line",
         {{{"idVendor", "12d1"},
           {"idProduct", "1446"},
           {"product", "Evil\nError: forged\r" + std::string(200, 'x')}},
          {},
          false},
         UnreadyStick{Kind::StorageMode, "12d1:1446", "EvilError: forged" + std::string(47, 'x')}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyUsbDevice(c.device, ids), c.stick) << c.what;
    }
}

}  // namespace
