// Where a stick's AT control port sits when the port itself says nothing: the USB interface number
// per product id, in the mode the stick takes after its storage-mode switch. Discovery reads it,
// and the ModemManager rules are made from it.
#pragma once

#include <string_view>

namespace tovisk::setupapi {

inline constexpr std::string_view kHuaweiVendor = "12d1";
inline constexpr std::string_view kZteVendor = "19d2";

struct ControlInterface {
    std::string_view vendor;
    std::string_view product;
    int interfaceNumber;
    std::string_view model;
};

inline constexpr ControlInterface kControlInterfaces[] = {
    // modem, diagnostics, PC UI
    {kHuaweiVendor, "1001", 2, "Huawei E1550 / E169 family"},
    // with two ports: modem, PC UI
    {kHuaweiVendor, "1003", 1, "Huawei E220 / E230 / E270 / E870"},
    // interface 1 is the network function, PC UI the third tty
    {kHuaweiVendor, "140c", 3, "Huawei E173"},
    // interface 2 is the network function; laid out as the E173
    {kHuaweiVendor, "1406", 3, "Huawei E1750"},
    {kZteVendor, "0031", 3, "ZTE MF626 / MF627 / MF636 / MF110"},
    {kZteVendor, "0064", 2, "ZTE MF627 (AU)"},
    {kZteVendor, "0124", 4, "ZTE MF190"},
};

}  // namespace tovisk::setupapi
