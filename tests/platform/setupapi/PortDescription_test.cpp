/*
 * Pins down the text DescribePort makes out of a port's udev and sysfs properties, given as
 * in-memory maps, so no device is needed. UsbPort builds the map of one USB tty, Huawei and Zte
 * fill in the maker's part, and With lays further properties over the result. Each test sets such
 * maps beside the expected text in a table and compares them in one loop.
 */
#include "setupapi/PortDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using tovisk::setupapi::DescribePort;
using tovisk::setupapi::PortProperties;

namespace {

// A port taken for the control port gets one of these fixed texts in place of its product string.
const std::wstring kHuaweiControl = L"HUAWEI Mobile Connect - 3G PC UI Interface";
const std::wstring kZteControl = L"ZTE NMEA Device";

// What udev and sysfs report for one tty of a USB stick: the device's ids and product string,
// udev's copies of them when its database is filled, and the interface the tty sits on.
PortProperties UsbPort(const std::string& vendor, const std::string& product, const std::string& model,
                       const std::string& interfaceNumber, bool udevDatabase) {
    // The ff/ff/ff triple is the same whatever the interface number and tells nothing of the
    // port's role, so product id and interface number decide until With adds a hint.
    PortProperties properties{{"idVendor", vendor},        {"idProduct", product},
                              {"product", model},          {"bInterfaceNumber", interfaceNumber},
                              {"bInterfaceClass", "ff"},   {"bInterfaceSubClass", "ff"},
                              {"bInterfaceProtocol", "ff"}};
    // Without this block only the sysfs names remain, which is how the "sysfs only" rows check
    // that ids and interface number are read from there too.
    if (udevDatabase) {
        std::string underscored = model;
        std::string encoded;
        // Only spaces are escaped, as the four characters \x20: "HUAWEI Mobile" becomes
        // HUAWEI\x20Mobile here and HUAWEI_Mobile in the underscored copy.
        for (char c : model) {
            encoded += c == ' ' ? std::string("\\x20") : std::string(1, c);
        }
        std::replace(underscored.begin(), underscored.end(), ' ', '_');
        properties.insert({{"ID_VENDOR_ID", vendor},
                           {"ID_MODEL_ID", product},
                           {"ID_MODEL", underscored},
                           {"ID_MODEL_ENC", encoded},
                           {"ID_USB_INTERFACE_NUM", interfaceNumber},
                           {"ID_BUS", "usb"}});
    }
    return properties;
}

// The first map is taken by value and extra wins over a key already there: Huawei 1506 starts with
// subclass ff and has 02 in the ff/02/01 row.
PortProperties With(PortProperties properties, const PortProperties& extra) {
    for (const auto& [key, value] : extra) {
        properties[key] = value;
    }
    return properties;
}

PortProperties Huawei(const std::string& product, const std::string& interfaceNumber,
                      bool udevDatabase = true) {
    return UsbPort("12d1", product, "HUAWEI Mobile", interfaceNumber, udevDatabase);
}

PortProperties Zte(const std::string& product, const std::string& interfaceNumber, bool udevDatabase = true) {
    return UsbPort("19d2", product, "ZTE CDMA Technologies MSM", interfaceNumber, udevDatabase);
}

// Both carry the candidate tag, so the port type is what counts: primary makes even ZTE 1402, an
// unknown product, the control port, while secondary leaves MF626 interface 01 with its product
// string.
const PortProperties kPrimary{{"ID_MM_CANDIDATE", "1"}, {"ID_MM_PORT_TYPE_AT_PRIMARY", "1"}};
const PortProperties kSecondary{{"ID_MM_CANDIDATE", "1"}, {"ID_MM_PORT_TYPE_AT_SECONDARY", "1"}};

struct Row {
    const char* name;
    PortProperties properties;
    std::wstring description;
};

// An interface number means something only together with the product: 02 is the control port on
// 1001, but on 140c it is 03. Other hints override that pairing: interface 00 of 1001 becomes the
// control port once its triple reads ff/01/02, and interface 02 loses the role when tagged
// ID_MM_PORT_TYPE_AT_PPP.
TEST(PortDescription, RealSticksAndAdapters) {
    // For other ports an interface name is appended after " - ", but not where it repeats the
    // product string, as with FT232R USB UART. Udev's escapes and underscores turn back into
    // spaces, padding is trimmed, and a map with no usable name, even an empty one, yields Serial
    // Port.
    const std::vector<Row> rows = {
        {"E1550 modem if00", Huawei("1001", "00"), L"HUAWEI Mobile"},
        {"E1550 diagnostics if01", Huawei("1001", "01"), L"HUAWEI Mobile"},
        {"E1550 PC UI if02", Huawei("1001", "02"), kHuaweiControl},
        {"E1550 PC UI if02, sysfs only", Huawei("1001", "02", false), kHuaweiControl},
        {"E1550 modem if00, sysfs only", Huawei("1001", "00", false), L"HUAWEI Mobile"},
        {"E220 two ports, PC UI if01", Huawei("1003", "01"), kHuaweiControl},
        {"E173 modem if00", Huawei("140c", "00"), L"HUAWEI Mobile"},
        {"E173 if02", Huawei("140c", "02"), L"HUAWEI Mobile"},
        {"E173 PC UI if03", Huawei("140c", "03"), kHuaweiControl},
        {"E1750 modem if00", Huawei("1406", "00"), L"HUAWEI Mobile"},
        {"E1750 if01", Huawei("1406", "01"), L"HUAWEI Mobile"},
        {"E1750 PC UI if03", Huawei("1406", "03"), kHuaweiControl},
        {"Huawei ff/02/01 modem",
         With(Huawei("1506", "00"), {{"bInterfaceSubClass", "02"}, {"bInterfaceProtocol", "01"}}),
         L"HUAWEI Mobile"},
        {"Huawei ff/02/02 PC UI",
         With(Huawei("1506", "02"), {{"bInterfaceSubClass", "02"}, {"bInterfaceProtocol", "02"}}),
         kHuaweiControl},
        {"Huawei ff/01/02 PC UI on a known product's other interface",
         With(Huawei("1001", "00"), {{"bInterfaceSubClass", "01"}, {"bInterfaceProtocol", "02"}}),
         kHuaweiControl},
        {"Huawei interface named pcui", With(Huawei("15ff", "01"), {{"interface", "PCUI"}}), kHuaweiControl},
        {"Huawei interface named modem", With(Huawei("15ff", "00"), {{"interface", "Modem"}}),
         L"HUAWEI Mobile - Modem"},
        {"Huawei unknown product, no hint", Huawei("15ff", "02"), L"HUAWEI Mobile"},
        {"Huawei unknown product, ModemManager primary", With(Huawei("15ff", "01"), kPrimary),
         kHuaweiControl},
        {"E1550 table interface tagged as data port",
         With(Huawei("1001", "02"), {{"ID_MM_PORT_TYPE_AT_PPP", "1"}}), L"HUAWEI Mobile"},
        {"MF626 QCDM if00", Zte("0031", "00"), L"ZTE CDMA Technologies MSM"},
        {"MF626 secondary if01", With(Zte("0031", "01"), kSecondary), L"ZTE CDMA Technologies MSM"},
        {"MF626 primary if03", With(Zte("0031", "03"), kPrimary), kZteControl},
        {"MF627 if03, sysfs only", Zte("0031", "03", false), kZteControl},
        {"MF627 if01, sysfs only", Zte("0031", "01", false), L"ZTE CDMA Technologies MSM"},
        {"MF627 AU primary if02", With(Zte("0064", "02"), kPrimary), kZteControl},
        {"MF627 AU secondary if00", With(Zte("0064", "00"), kSecondary), L"ZTE CDMA Technologies MSM"},
        {"MF190 primary if04", With(Zte("0124", "04"), kPrimary), kZteControl},
        {"MF190 secondary if01", With(Zte("0124", "01"), kSecondary), L"ZTE CDMA Technologies MSM"},
        {"MF190 if04, sysfs only", Zte("0124", "04", false), kZteControl},
        {"MF190 0083 without rules", Zte("0083", "02"), L"ZTE CDMA Technologies MSM"},
        {"ZTE unknown product, ModemManager primary", With(Zte("1402", "02"), kPrimary), kZteControl},
        {"FTDI FT232R",
         With(UsbPort("0403", "6001", "FT232R USB UART", "00", true), {{"interface", "FT232R USB UART"}}),
         L"FT232R USB UART"},
        {"FTDI, udev's encoded model only",
         {{"ID_VENDOR_ID", "0403"}, {"ID_MODEL_ID", "6001"}, {"ID_MODEL_ENC", "FT232R\\x20USB\\x20UART"}},
         L"FT232R USB UART"},
        {"udev's plain model only",
         {{"ID_VENDOR_ID", "067b"}, {"ID_MODEL", "USB-Serial_Controller"}},
         L"USB-Serial Controller"},
        {"ACM port with its interface named",
         {{"idVendor", "1546"}, {"product", "u-blox 7 - GPS/GNSS Receiver"}, {"interface", "CDC ACM"}},
         L"u-blox 7 - GPS/GNSS Receiver - CDC ACM"},
        {"Padded product string",
         {{"idVendor", "067b"}, {"product", "  USB-Serial Controller  "}},
         L"USB-Serial Controller"},
        {"PCI UART from the hardware database",
         {{"ID_PATH", "pci-0000:00:16.3"}, {"ID_MODEL_FROM_DATABASE", "8 Series HECI KT"}},
         L"8 Series HECI KT"},
        {"On-board UART",
         {{"DEVNAME", "/dev/ttyS0"}, {"SUBSYSTEM", "tty"}, {"MAJOR", "4"}, {"MINOR", "64"}},
         L"Serial Port"},
        {"Nothing known", {}, L"Serial Port"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DescribePort(row.properties), row.description) << row.name;
    }
}

// 1001 has its control port on interface 2, so "-2" would pass for it if the sign were dropped.
// Neither that nor "zz" may count as a number, and both ports keep the plain product string.
TEST(PortDescription, MalformedNumbersDecideNothing) {
    // Broken escapes stay in the text as they came. The lone byte e9 is not valid UTF-8 and is
    // read as Latin-1, while c3 a9 decodes, so both product strings end in U+00E9.
    const std::vector<Row> rows = {
        {"interface number not hex", With(Huawei("1001", "zz"), {{"ID_USB_INTERFACE_NUM", "zz"}}),
         L"HUAWEI Mobile"},
        {"signed interface number", With(Huawei("1001", "-2"), {{"ID_USB_INTERFACE_NUM", "-2"}}),
         L"HUAWEI Mobile"},
        {"truncated escape", {{"ID_MODEL_ENC", "Modem\\x2"}}, L"Modem\\x2"},
        {"escape of invalid digits", {{"ID_MODEL_ENC", "A\\xZZB"}}, L"A\\xZZB"},
        {"Latin-1 byte in the product string", {{"product", "Modem \xe9"}}, L"Modem \u00e9"},
        {"UTF-8 product string", {{"product", "Modem \xc3\xa9"}}, L"Modem \u00e9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DescribePort(row.properties), row.description) << row.name;
    }
}

}  // namespace
