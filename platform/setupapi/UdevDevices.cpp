/*
 * Lists the machine's ttys through libudev and holds the switch that says whether they are wanted.
 * ListUdevDevices scans the tty subsystem, drops entries with no parent or no hardware, and passes
 * the properties gathered for each remaining one to DescribePort. It does not consult the switch
 * itself; a caller asks UdevSourceEnabled first.
 */
#include "setupapi/UdevDevices.h"

#include <initializer_list>
#include <string_view>

#include "setupapi/PortDescription.h"
#include "setupapi/UdevPtr.h"
#include "win32/Setting.h"
#include "win32/Text.h"

namespace tovisk::setupapi {
namespace {

void CopyAttributes(udev_device* device, std::initializer_list<const char*> names,
                    PortProperties& properties) {
    // A tty that is not on USB has no such parent, and then simply adds no attributes.
    if (device == nullptr) {
        return;
    }
    for (const char* name : names) {
        if (const char* value = udev_device_get_sysattr_value(device, name)) {
            // emplace keeps a value already present, so the udev environment, copied first, wins
            // over an attribute of the same name.
            properties.emplace(name, value);
        }
    }
}

// The tty's udev environment plus the attributes of its USB interface and device, which are all
// there is when no udev daemon has filled the database (containers, early boot).
PortProperties GatherProperties(udev_device* tty) {
    PortProperties properties;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(tty)) {
        const char* value = udev_list_entry_get_value(entry);
        properties.emplace(udev_list_entry_get_name(entry), value != nullptr ? value : "");
    }
    // The parent devices belong to the tty and are not released separately; they stay valid as
    // long as it does.
    CopyAttributes(
        udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_interface"),
        {"bInterfaceNumber", "bInterfaceClass", "bInterfaceSubClass", "bInterfaceProtocol", "interface"},
        properties);
    CopyAttributes(udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device"),
                   {"idVendor", "idProduct", "product", "manufacturer"}, properties);
    return properties;
}

// The serial core registers a fixed number of ttyS ports whether or not a UART answers at the
// address; those without one report type 0.
bool HasHardware(udev_device* tty) {
    const char* type = udev_device_get_sysattr_value(tty, "type");
    // Only a type of exactly "0" rules a port out; a tty without this attribute passes.
    return type == nullptr || std::string_view(type) != "0";
}

win32::Setting<bool>& UdevSetting() {
    // Created on first use and shared by the setter and the getter.
    static win32::Setting<bool> enabled(true);
    return enabled;
}

}  // namespace

void SetUdevSourceEnabled(bool enabled) {
    UdevSetting().Set(enabled);
}

bool UdevSourceEnabled() {
    return UdevSetting().Get();
}

std::vector<SerialDevice> ListUdevDevices() {
    std::vector<SerialDevice> devices;
    // Declared before the enumeration and the devices made from it, so it is released after them.
    UdevPtr<udev> context(udev_new());
    if (!context) {
        return devices;
    }
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return devices;
    }
    udev_list_entry* entry = nullptr;
    // Each entry's name is a sysfs path, which is what the device is opened by.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> tty(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        // A device unplugged since the scan can no longer be opened and is skipped, as are ttys
        // without a parent, such as virtual consoles.
        if (!tty || udev_device_get_parent(tty.get()) == nullptr || !HasHardware(tty.get())) {
            continue;
        }
        const char* name = udev_device_get_sysname(tty.get());
        if (name == nullptr) {
            continue;
        }
        // The name belongs to the tty object, so it is converted before this pass ends and
        // releases it.
        devices.push_back({tovisk::win32::FromUtf8(name), DescribePort(GatherProperties(tty.get()))});
    }
    return devices;
}

}  // namespace tovisk::setupapi
