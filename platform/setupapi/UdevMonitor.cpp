#include "setupapi/UdevMonitor.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "setupapi/StorageModeIds.h"

namespace tovisk::setupapi {
namespace {

bool IsStorageModeStick(udev_device* device) {
    const char* vendor = udev_device_get_sysattr_value(device, "idVendor");
    const char* product = udev_device_get_sysattr_value(device, "idProduct");
    if (vendor == nullptr || product == nullptr) {
        return false;
    }
    const std::optional<std::string> id = StorageModeIdFromName(std::string(vendor) + ":" + product);
    return id && KnownStorageModeIds().contains(*id);
}

}  // namespace

UdevMonitor::UdevMonitor() : m_context(udev_new()) {
    if (!m_context) {
        return;
    }
    UdevPtr<udev_monitor> monitor(udev_monitor_new_from_netlink(m_context.get(), "udev"));
    if (monitor && udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) >= 0 &&
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usb", "usb_device") >= 0 &&
        udev_monitor_enable_receiving(monitor.get()) >= 0) {
        m_monitor = std::move(monitor);
    }
}

int UdevMonitor::Descriptor() const {
    return m_monitor ? udev_monitor_get_fd(m_monitor.get()) : -1;
}

bool UdevMonitor::TakeChanges() {
    if (!m_monitor) {
        return false;
    }
    // The monitor's socket does not block: a null device means nothing more is waiting. A "change"
    // (a re-trigger, a new property) leaves the set of ports as it was.
    bool changed = false;
    m_storageModeStickCame = false;
    while (UdevPtr<udev_device> device{udev_monitor_receive_device(m_monitor.get())}) {
        const char* action = udev_device_get_action(device.get());
        const std::string_view name = action != nullptr ? action : "";
        const char* subsystem = udev_device_get_subsystem(device.get());
        if (subsystem != nullptr && std::string_view(subsystem) == "tty") {
            changed = changed || name == "add" || name == "remove";
        } else if (name == "add" && IsStorageModeStick(device.get())) {
            // A stick that has no ports yet, so that discovery can tell why it finds no modem.
            changed = true;
            m_storageModeStickCame = true;
        }
    }
    return changed;
}

}  // namespace tovisk::setupapi
