// The device description of a tty, decided from its udev properties alone, so the choice can be
// checked against property sets of real sticks without a device.
//
// The properties are the tty's udev environment (ID_VENDOR_ID, ID_MODEL_ID, ID_USB_INTERFACE_NUM,
// ID_MODEL_ENC, ModemManager's ID_MM_PORT_TYPE_* hints, ...) together with the sysfs attributes of
// its USB interface and USB device under their own names (bInterfaceNumber, bInterfaceClass,
// bInterfaceSubClass, bInterfaceProtocol, interface, idVendor, idProduct, product). Without a
// udev database only the attributes are there; both are understood.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace tovisk::setupapi {

// Transparent ordering so keys can be looked up by string_view.
using PortProperties = std::map<std::string, std::string, std::less<>>;

// The descriptions under which the system looks for a stick's control port.
inline constexpr const wchar_t* kHuaweiControlPortDescription = L"HUAWEI Mobile Connect - 3G PC UI Interface";
inline constexpr const wchar_t* kZteControlPortDescription = L"ZTE NMEA Device";
// A port that names neither a model nor an interface, such as an on-board UART.
inline constexpr const wchar_t* kPlainSerialPortDescription = L"Serial Port";

// The control port of a Huawei or ZTE stick gets its maker's control-port description; every other
// port "model - interface", or whichever of the two it has.
std::wstring DescribePort(const PortProperties& properties);

}  // namespace tovisk::setupapi
