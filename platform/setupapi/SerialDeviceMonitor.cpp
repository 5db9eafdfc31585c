#include "setupapi/SerialDeviceMonitor.h"

#include <sys/epoll.h>

#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"

namespace tovisk::setupapi {
namespace {

void Watch(int epoll, int source) {
    if (epoll < 0 || source < 0) {
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = source;
    // Only a full system refuses, and then this source contributes nothing.
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, source, &event);
}

}  // namespace

SerialDeviceMonitor::SerialDeviceMonitor()
    : m_list(DeviceListPath()), m_epoll(::epoll_create1(EPOLL_CLOEXEC)) {
    if (UdevSourceEnabled()) {
        m_udev.emplace();
        Watch(m_epoll.Get(), m_udev->Descriptor());
    }
    Watch(m_epoll.Get(), m_list.Descriptor());
}

bool SerialDeviceMonitor::TakeChanges() {
    // Both sources are drained every time, so that neither keeps the descriptor readable.
    const bool udevChanged = m_udev && m_udev->TakeChanges();
    const bool listChanged = m_list.TakeChanges();
    return udevChanged || listChanged;
}

}  // namespace tovisk::setupapi
