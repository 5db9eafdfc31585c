// The modem port found from the control port in a sysfs tree laid out as the kernel lays out a
// plugged-in stick (USB device, its interfaces, a tty under each), with udev's by-id links.
#include "setupapi/ModemPort.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tovisk::setupapi::ModemPortForControlPort;
using tovisk::setupapi::SetModemPortFolders;

struct Interface {
    int number;
    std::string triple;                 // class/subclass/protocol, e.g. "ff/01/01"
    std::string name;                   // the "interface" string, or empty
    std::string tty;                    // empty: no tty (the network function)
    std::string driver = "usb-serial";  // or "acm": tty/ttyACMn under the interface
};

class ModemPortTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tovisk-modemport-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "sys/class/tty");
        fs::create_directories(m_root / "dev/serial/by-id");
        SetModemPortFolders((m_root / "sys").string(), (m_root / "dev").string());
    }
    void TearDown() override {
        SetModemPortFolders("/sys", "/dev");
        fs::remove_all(m_root);
    }

    // A stick at USB port 1-1 with these interfaces.
    void Plug(const std::string& vendor, const std::string& product,
              const std::vector<Interface>& interfaces) {
        const fs::path device = m_root / "sys/devices/pci0000:00/usb1/1-1";
        fs::create_directories(device);
        std::ofstream(device / "idVendor") << vendor << "\n";
        std::ofstream(device / "idProduct") << product << "\n";
        for (const Interface& row : interfaces) {
            const fs::path folder = device / ("1-1:1." + std::to_string(row.number));
            fs::create_directories(folder);
            std::ofstream(folder / "bInterfaceNumber") << "0" << row.number << "\n";
            std::ofstream(folder / "bInterfaceClass") << row.triple.substr(0, 2) << "\n";
            std::ofstream(folder / "bInterfaceSubClass") << row.triple.substr(3, 2) << "\n";
            std::ofstream(folder / "bInterfaceProtocol") << row.triple.substr(6, 2) << "\n";
            if (!row.name.empty()) {
                std::ofstream(folder / "interface") << row.name << "\n";
            }
            if (row.tty.empty()) {
                continue;
            }
            const fs::path port = row.driver == "acm" ? folder : folder / row.tty;
            fs::create_directories(row.driver == "acm" ? folder / "tty" / row.tty : port);
            fs::create_directories(m_root / "sys/class/tty" / row.tty);
            fs::create_directory_symlink(port, m_root / "sys/class/tty" / row.tty / "device");
        }
    }
    void LinkById(const std::string& name, const std::string& tty) {
        fs::create_symlink("../../" + tty, m_root / "dev/serial/by-id" / name);
    }
    std::wstring Dev(const std::string& rest) const { return (m_root / "dev" / rest).wstring(); }

    fs::path m_root;
};

const std::vector<Interface> kE173{{0, "ff/ff/ff", "", "ttyUSB0"},
                                   {1, "ff/ff/ff", "", ""},
                                   {2, "ff/ff/ff", "", "ttyUSB1"},
                                   {3, "ff/ff/ff", "", "ttyUSB2"}};

TEST_F(ModemPortTest, TableGivesTheModemInterfaceByItsStableName) {
    Plug("12d1", "140c", kE173);
    LinkById("usb-HUAWEI_Technology_HUAWEI_Mobile-if00-port0", "ttyUSB0");
    LinkById("usb-HUAWEI_Technology_HUAWEI_Mobile-if03-port0", "ttyUSB2");
    EXPECT_EQ(ModemPortForControlPort(L"ttyUSB2"),
              Dev("serial/by-id/usb-HUAWEI_Technology_HUAWEI_Mobile-if00-port0"));
}

TEST_F(ModemPortTest, WithoutByIdLinksTheTtyItself) {
    // Plugged in again, the numbering has moved on.
    std::vector<Interface> moved = kE173;
    moved[0].tty = "ttyUSB3";
    moved[2].tty = "ttyUSB4";
    moved[3].tty = "ttyUSB5";
    Plug("12d1", "140C", moved);
    EXPECT_EQ(ModemPortForControlPort(L"ttyUSB5"), Dev("ttyUSB3"));
}

// Huawei sticks of any product id that tell their ports by class or name.
TEST_F(ModemPortTest, HuaweiPortsThatSayWhatTheyAre) {
    Plug("12d1", "1506",
         {{0, "ff/02/12", "", "ttyUSB0"}, {1, "ff/02/01", "", "ttyUSB1"}, {2, "ff/02/02", "", "ttyUSB2"}});
    EXPECT_EQ(ModemPortForControlPort(L"ttyUSB2"), Dev("ttyUSB1"));
    fs::remove_all(m_root / "sys");
    fs::create_directories(m_root / "sys/class/tty");
    Plug("12d1", "14ac", {{0, "ff/ff/ff", "PCUI", "ttyUSB0"}, {1, "ff/ff/ff", "Modem", "ttyUSB1"}});
    EXPECT_EQ(ModemPortForControlPort(L"ttyUSB0"), Dev("ttyUSB1"));
}

TEST_F(ModemPortTest, UnknownWhereNothingSaysWhichPortIsTheModem) {
    Plug("19d2", "0031",
         {{0, "ff/ff/ff", "", "ttyUSB0"}, {1, "ff/ff/ff", "", "ttyUSB1"}, {3, "ff/ff/ff", "", "ttyUSB2"}});
    EXPECT_EQ(ModemPortForControlPort(L"ttyUSB2"), L"");
    // The control port itself is never the answer, nor a port that does not exist, nor a name
    // that climbs out of the folders.
    EXPECT_EQ(ModemPortForControlPort(L"ttyUSB9"), L"");
    EXPECT_EQ(ModemPortForControlPort(L"../../ttyUSB2"), L"");
    EXPECT_EQ(ModemPortForControlPort(L"/dev/pts/3"), L"");
    EXPECT_EQ(ModemPortForControlPort(L""), L"");
}

// cdc-acm puts the tty one folder deeper, under tty/.
TEST_F(ModemPortTest, AcmPortsAreFoundUnderTheirTtyFolder) {
    Plug("12d1", "1001", {{0, "ff/ff/ff", "", "ttyACM0", "acm"}, {2, "ff/ff/ff", "", "ttyACM2", "acm"}});
    EXPECT_EQ(ModemPortForControlPort(L"ttyACM2"), Dev("ttyACM0"));
}

}  // namespace
