// Tells when tty devices are added or removed, or a stick in storage mode comes, from the events
// udevd sends once its rules have run, so that a port that has come already carries the properties
// discovery reads.
#pragma once

#include <libudev.h>

#include "setupapi/UdevPtr.h"

namespace tovisk::setupapi {

class UdevMonitor {
public:
    // Without a udev daemon the monitor is made but never hears of anything; where none can be
    // made at all, it has no descriptor.
    UdevMonitor();

    // Readable while events wait; -1 when there is no monitor.
    int Descriptor() const;
    // Reads every waiting event without blocking; true when a tty was added or removed or a USB
    // device with a storage-mode id was added.
    bool TakeChanges();
    // Whether the last TakeChanges heard of a stick in storage mode, which brings no port.
    bool StorageModeStickCame() const { return m_storageModeStickCame; }

private:
    UdevPtr<udev> m_context;
    UdevPtr<udev_monitor> m_monitor;
    bool m_storageModeStickCame = false;
};

}  // namespace tovisk::setupapi
