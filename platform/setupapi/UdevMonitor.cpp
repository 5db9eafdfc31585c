#include "setupapi/UdevMonitor.h"

#include <string_view>
#include <utility>

namespace tovisk::setupapi {

UdevMonitor::UdevMonitor() : m_context(udev_new()) {
    if (!m_context) {
        return;
    }
    UdevPtr<udev_monitor> monitor(udev_monitor_new_from_netlink(m_context.get(), "udev"));
    if (monitor && udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) >= 0 &&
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
    while (UdevPtr<udev_device> device{udev_monitor_receive_device(m_monitor.get())}) {
        const char* action = udev_device_get_action(device.get());
        const std::string_view name = action != nullptr ? action : "";
        changed = changed || name == "add" || name == "remove";
    }
    return changed;
}

}  // namespace tovisk::setupapi
