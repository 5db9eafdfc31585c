// Tells an event loop when serial devices may have come or gone, without a thread of its own: the
// udev events of ttys and the changes of the device-list file, behind one descriptor that is
// readable while either has news. The sources are the ones SetupDiGetClassDevsW lists, chosen by
// the same settings (SetUdevSourceEnabled, SetDeviceListPath) when the monitor is made; a source
// that cannot be watched contributes nothing. Used from one thread.
#pragma once

#include <optional>

#include "setupapi/DeviceListWatch.h"
#include "setupapi/UdevMonitor.h"
#include "win32/detail/CommFd.h"

namespace tovisk::setupapi {

class SerialDeviceMonitor {
public:
    SerialDeviceMonitor();

    // For the loop to watch for reading; -1 only when the system would give no descriptor.
    int Descriptor() const { return m_epoll.Get(); }
    // Reads what is waiting without blocking; true when a device may have come or gone since the
    // last call. Afterwards the descriptor is no longer readable until something new happens.
    bool TakeChanges();
    // Whether the last TakeChanges heard of a stick in storage mode, which brings no port.
    bool StorageModeStickCame() const { return m_udev && m_udev->StorageModeStickCame(); }

private:
    std::optional<UdevMonitor> m_udev;
    DeviceListWatch m_list;
    win32::UniqueFd m_epoll;
};

}  // namespace tovisk::setupapi
