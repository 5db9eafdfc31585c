// For implementers inside the layer: the event object.
#pragma once

#include <memory>
#include <vector>

#include "win32/detail/Waitable.h"

namespace tovisk::win32::detail {

// A manual-reset event stays signalled until ResetEvent and releases every waiter; an auto-reset
// event releases one wait and resets with it.
class Event : public Waitable {
public:
    Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    // All under the kernel lock.
    bool IsSignalled() const override { return m_signalled; }
    void Satisfy() override;
    void CollectIo(std::vector<ActiveIo>& io) const override;
    void Set();
    void Reset() { m_signalled = false; }

    // A request pending on `source` that will set this event: its waiters carry it on until it
    // ends and is detached. One attachment per request, so a shared event keeps the others.
    void Attach(const std::shared_ptr<IoSource>& source, IoDirection direction);
    void Detach(const IoSource* source, IoDirection direction);

private:
    struct Attachment {
        // Compared by address; the weak reference lets a closed port go while the event lives on.
        const IoSource* key;
        std::weak_ptr<IoSource> source;
        IoDirection direction;
    };

    const bool m_manualReset;
    bool m_signalled;
    std::vector<Attachment> m_io;
};

}  // namespace tovisk::win32::detail
