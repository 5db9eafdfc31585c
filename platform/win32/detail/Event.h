// For implementers inside the layer: the event object.
#pragma once

#include "win32/detail/Waitable.h"

namespace tovisk::platform::detail {

// A manual-reset event stays signalled until ResetEvent and releases every waiter; an auto-reset
// event releases one wait and resets with it.
class Event : public Waitable {
public:
    Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    // All under the kernel lock.
    bool IsSignalled() const override { return m_signalled; }
    void Satisfy() override;
    void Set();
    void Reset() { m_signalled = false; }

private:
    const bool m_manualReset;
    bool m_signalled;
};

}  // namespace tovisk::platform::detail
