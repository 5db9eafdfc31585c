#include "setupapi/ModemPort.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>

#include "setupapi/ControlPortTable.h"
#include "win32/Text.h"

namespace tovisk::setupapi {
namespace {

namespace fs = std::filesystem;

// The USB interface of the modem port per product, in the mode the stick takes after its
// storage-mode switch. Huawei's own manuals map MODEM (AT and data) to the first port and
// ModemManager's Huawei plugin takes interface 0 as the PPP port when nothing else tells
// (mm-plugin-huawei.c; "the Windows 'modem' port is interface 0").
//  - 1001 (E1550 / E169): if00 is "modem", if01 "diag" (ArchWiki, Huawei E1550 3G modem).
//  - 1003 (E220 family): ttyUSB0, the first interface, carries PPP (alga42.blogspot.com, 2008;
//    wwwu.uni-klu.ac.at/agebhard/HuaweiE220).
//  - 140c (E173), 1406 (E1750): the network function is reserved elsewhere (option.c RSVD(1),
//    RSVD(2)); the modem is interface 0 as above.
// The ZTE sticks of discovery's table are left out: ModemManager names no PPP port for them and
// dials on the primary AT port, which discovery already takes for the control port.
struct ModemInterface {
    std::string_view vendor;
    std::string_view product;
    int interfaceNumber;
};
constexpr ModemInterface kModemInterfaces[] = {
    {kHuaweiVendor, "1001", 0},
    {kHuaweiVendor, "1003", 0},
    {kHuaweiVendor, "140c", 0},
    {kHuaweiVendor, "1406", 0},
};

std::mutex g_lock;
std::string g_sysfs = "/sys";
std::string g_devices = "/dev";

std::string ReadAttribute(const fs::path& path) {
    std::ifstream file(path);
    std::string value;
    std::getline(file, value);
    value.erase(
        std::find_if(value.rbegin(), value.rend(), [](unsigned char c) { return !std::isspace(c); }).base(),
        value.end());
    return value;
}

int HexNumber(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return -1;
    }
    return std::stoi(text, nullptr, 16);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A tty name as discovery reports it: no folder, nothing a path could climb with.
bool IsPlainTtyName(const std::string& name) {
    return name.starts_with("tty") && name.size() < 32 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The tty under a USB interface's folder: ttyUSBn directly (usb-serial), or tty/ttyACMn.
std::string TtyOf(const fs::path& interfaceFolder) {
    std::error_code error;
    for (const fs::path& folder : {interfaceFolder, interfaceFolder / "tty"}) {
        for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
             entries.increment(error)) {
            std::string name = entries->path().filename().string();
            if (IsPlainTtyName(name) && name != "tty") {
                return name;
            }
        }
    }
    return {};
}

// Newer Huawei firmwares tell the modem port by their vendor class (subclass 01 or 02, protocol
// 01) or name it "modem", as discovery reads the PC UI port.
bool SaysItIsTheModem(const fs::path& interfaceFolder) {
    if (Lower(ReadAttribute(interfaceFolder / "interface")).find("modem") != std::string::npos) {
        return true;
    }
    const int subClass = HexNumber(ReadAttribute(interfaceFolder / "bInterfaceSubClass"));
    return HexNumber(ReadAttribute(interfaceFolder / "bInterfaceClass")) == 0xff &&
           (subClass == 1 || subClass == 2) &&
           HexNumber(ReadAttribute(interfaceFolder / "bInterfaceProtocol")) == 1;
}

std::optional<int> TableInterface(const std::string& vendor, const std::string& product) {
    for (const ModemInterface& row : kModemInterfaces) {
        if (row.vendor == vendor && row.product == product) {
            return row.interfaceNumber;
        }
    }
    return std::nullopt;
}

// The modem port's tty among the USB device's interfaces; empty when none is known.
std::string ModemTty(const fs::path& device, const std::string& controlTty) {
    const std::string vendor = Lower(ReadAttribute(device / "idVendor"));
    const std::optional<int> fromTable = TableInterface(vendor, Lower(ReadAttribute(device / "idProduct")));
    std::error_code error;
    std::string byTable;
    for (fs::directory_iterator entries(device, error), end; !error && entries != end;
         entries.increment(error)) {
        // Interface folders are named <device>:<configuration>.<interface>.
        if (entries->path().filename().string().find(':') == std::string::npos) {
            continue;
        }
        std::string tty = TtyOf(entries->path());
        if (tty.empty() || tty == controlTty) {
            continue;
        }
        if (vendor == kHuaweiVendor && SaysItIsTheModem(entries->path())) {
            return tty;
        }
        if (fromTable && HexNumber(ReadAttribute(entries->path() / "bInterfaceNumber")) == *fromTable) {
            byTable = tty;
        }
    }
    return byTable;
}

// The stable name udev gives the tty, when there is one.
std::string ByIdPath(const fs::path& devices, const std::string& tty) {
    std::error_code error;
    const fs::path byId = devices / "serial" / "by-id";
    for (fs::directory_iterator entries(byId, error), end; !error && entries != end;
         entries.increment(error)) {
        std::error_code unreadable;
        const fs::path target = fs::read_symlink(entries->path(), unreadable);
        if (!unreadable && target.filename() == tty) {
            return entries->path().string();
        }
    }
    return {};
}

}  // namespace

void SetModemPortFolders(std::string sysfsRoot, std::string deviceFolder) {
    std::lock_guard hold(g_lock);
    g_sysfs = std::move(sysfsRoot);
    g_devices = std::move(deviceFolder);
}

std::wstring ModemPortForControlPort(const std::wstring& controlPortName) {
    const std::string control = tovisk::win32::ToUtf8(controlPortName);
    if (!IsPlainTtyName(control)) {
        return {};
    }
    fs::path sysfs;
    fs::path devices;
    {
        std::lock_guard hold(g_lock);
        sysfs = g_sysfs;
        devices = g_devices;
    }
    std::error_code error;
    // class/tty/<name>/device is the port under its USB interface (or the interface itself, for
    // cdc-acm); the USB device holds the interface folders.
    fs::path port = fs::canonical(sysfs / "class" / "tty" / control / "device", error);
    if (error) {
        return {};
    }
    fs::path device = port.parent_path();
    if (ReadAttribute(device / "idVendor").empty()) {
        device = device.parent_path();
    }
    if (ReadAttribute(device / "idVendor").empty()) {
        return {};
    }
    const std::string tty = ModemTty(device, control);
    if (tty.empty()) {
        return {};
    }
    const std::string stable = ByIdPath(devices, tty);
    return tovisk::win32::FromUtf8(stable.empty() ? (devices / tty).string() : stable);
}

}  // namespace tovisk::setupapi
