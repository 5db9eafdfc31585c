/*
 * Walks the USB devices udev enumerates and keeps those ClassifyUsbDevice takes for a stick that
 * is no modem yet. ListUnreadySticks gathers a device's own properties first, then GatherChildren
 * adds its interfaces and whether a tty is below it, and only then is the device judged. A device
 * that cannot be opened is skipped, and a failed enumeration gives an empty list, not an error.
 */
#include "setupapi/UsbSticks.h"

#include <initializer_list>
#include <string_view>

#include "setupapi/UdevDevices.h"
#include "setupapi/UdevPtr.h"

namespace tovisk::setupapi {
namespace {

// A device's udev environment with the named sysfs attributes over it, which are all there is
// when no udev daemon has filled the database.
PortProperties Gather(udev_device* device, std::initializer_list<const char*> attributes) {
    PortProperties properties;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_device_get_properties_list_entry(device)) {
        // A property may come without a value; it is kept as an empty string, which FirstValue
        // passes over.
        const char* value = udev_list_entry_get_value(entry);
        properties.emplace(udev_list_entry_get_name(entry), value != nullptr ? value : "");
    }
    // An attribute replaces a property of the same name; one that sysfs lacks leaves the
    // environment's value standing.
    for (const char* name : attributes) {
        if (const char* value = udev_device_get_sysattr_value(device, name)) {
            properties.insert_or_assign(name, value);
        }
    }
    if (const char* driver = udev_device_get_driver(device)) {
        properties.insert_or_assign("DRIVER", driver);
    }
    return properties;
}

// The device's interfaces and whether a tty is below it: every device udev has under it.
void GatherChildren(udev* context, udev_device* device, UsbDeviceProperties& properties) {
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context));
    // The parent match takes in the whole subtree, so a tty below an interface is found too. The
    // device itself is also listed, but as a usb_device it fits neither branch below.
    if (!enumerate || udev_enumerate_add_match_parent(enumerate.get(), device) < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> child(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (!child) {
            continue;
        }
        const char* subsystem = udev_device_get_subsystem(child.get());
        const char* type = udev_device_get_devtype(child.get());
        if (subsystem != nullptr && std::string_view(subsystem) == "tty") {
            properties.hasSerialPorts = true;
        } else if (type != nullptr && std::string_view(type) == "usb_interface") {
            properties.interfaces.push_back(Gather(child.get(), {"bInterfaceClass"}));
        }
    }
}

}  // namespace

std::vector<UnreadyStick> ListUnreadySticks() {
    std::vector<UnreadyStick> sticks;
    if (!UdevSourceEnabled()) {
        return sticks;
    }
    UdevPtr<udev> context(udev_new());
    if (!context) {
        return sticks;
    }
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    // The usb subsystem holds interfaces as well as devices; the DEVTYPE match leaves only whole
    // devices, so a stick is judged once.
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "usb") < 0 ||
        udev_enumerate_add_match_property(enumerate.get(), "DEVTYPE", "usb_device") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return sticks;
    }
    const StorageModeIds storageModeIds = KnownStorageModeIds();
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        // The device may have been unplugged since the scan.
        if (!device) {
            continue;
        }
        // ClassifyUsbDevice looks these names up before the ID_ ones: idVendor 12D1 and idProduct
        // 1446 give the id 12d1:1446.
        UsbDeviceProperties properties{Gather(device.get(), {"idVendor", "idProduct", "product"}), {}, false};
        GatherChildren(context.get(), device.get(), properties);
        if (std::optional<UnreadyStick> stick = ClassifyUsbDevice(properties, storageModeIds)) {
            sticks.push_back(std::move(*stick));
        }
    }
    return sticks;
}

}  // namespace tovisk::setupapi
