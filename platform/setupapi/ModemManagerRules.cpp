#include "setupapi/ModemManagerRules.h"

#include "setupapi/ControlPortTable.h"

namespace tovisk::setupapi {

namespace {

constexpr std::string_view kHead =
    "# Generated from the control-port table of Tovisk's device discovery\n"
    "# (platform/setupapi/ControlPortTable.h): do not edit, the tests compare the two.\n"
    "#\n"
    "# Tovisk drives these USB sticks itself: AT commands on the control port, pppd on the modem port.\n"
    "# ModemManager would probe the same ports and keep them open, so it is told to leave the whole\n"
    "# device alone (ID_MM_DEVICE_IGNORE on the USB device, which covers every one of its ports,\n"
    "# the modem port that pppd opens among them).\n"
    "\n"
    "ACTION!=\"add|change|move|bind\", GOTO=\"tovisk_modems_end\"\n"
    "SUBSYSTEM!=\"usb\", GOTO=\"tovisk_modems_end\"\n"
    "ENV{DEVTYPE}!=\"usb_device\", GOTO=\"tovisk_modems_end\"\n"
    "\n"
    "# Every Huawei stick: discovery takes a Huawei control port of any product id by its\n"
    "# interface class or its \"pcui\" name, which a rule on the USB device cannot see (the\n"
    "# interfaces come after it).\n";

constexpr std::string_view kZteHead = "\n# ZTE sticks whose control port discovery knows by product id.\n";

constexpr std::string_view kTail = "\nLABEL=\"tovisk_modems_end\"\n";

}  // namespace

std::string ModemManagerRules() {
    std::string rules(kHead);
    rules += "ATTR{idVendor}==\"" + std::string(kHuaweiVendor) + "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n";
    rules += kZteHead;
    for (const ControlInterface& row : kControlInterfaces) {
        if (row.vendor == kZteVendor) {
            rules += "# " + std::string(row.model) + "\n";
            rules += "ATTR{idVendor}==\"" + std::string(row.vendor) + "\", ATTR{idProduct}==\"" +
                     std::string(row.product) + "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n";
        }
    }
    rules += kTail;
    return rules;
}

}  // namespace tovisk::setupapi
