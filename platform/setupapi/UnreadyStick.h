// A stick on the USB bus that offers no modem port yet, decided from udev properties alone so the
// choice can be checked against property sets of real sticks without a device.
//
// A USB device is given by the properties of its usb_device (idVendor, idProduct, product, or the
// udev environment's ID_VENDOR_ID, ID_MODEL_ID, ID_MODEL), those of each of its interfaces
// (DRIVER, bInterfaceClass) and whether any tty hangs below it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setupapi/PortDescription.h"
#include "setupapi/StorageModeIds.h"

namespace tovisk::setupapi {

struct UsbDeviceProperties {
    PortProperties device;
    std::vector<PortProperties> interfaces;
    bool hasSerialPorts = false;
};

struct UnreadyStick {
    enum class Kind {
        StorageMode,     // still its storage ("CD-ROM") self, until a mode switch
        NetworkAdapter,  // a network interface of its own (HiLink), with no serial ports at all
    };
    Kind kind;
    std::string id;    // "12d1:1446"
    std::string name;  // the USB product string, kept to printable text; may be empty

    friend bool operator==(const UnreadyStick&, const UnreadyStick&) = default;
};

// The stick this device is while it is not a modem; none for a modem, or for anything that is no
// stick of a supported maker.
std::optional<UnreadyStick> ClassifyUsbDevice(const UsbDeviceProperties& properties,
                                              const StorageModeIds& storageModeIds);

}  // namespace tovisk::setupapi
