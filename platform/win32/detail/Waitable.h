// For implementers inside the layer: the base of every object that a wait can be satisfied by.
#pragma once

#include <vector>

#include "win32/detail/IoSource.h"
#include "win32/detail/Object.h"

namespace tovisk::win32::detail {

struct ThreadState;

// Every member is used under the kernel lock.
class Waitable : public Object {
public:
    virtual bool IsSignalled() const = 0;
    // Called when a wait returns because of this object; an auto-reset event resets here.
    virtual void Satisfy() {}
    // Adds the pending requests that will signal this object, which its waiters carry on.
    virtual void CollectIo(std::vector<ActiveIo>& /*io*/) const {}

    void AddWaiter(ThreadState& waiter);
    void RemoveWaiter(ThreadState& waiter);

protected:
    // Every waiter re-checks its whole wait set, so waking them all is never wrong: an auto-reset
    // event still satisfies only the first of them.
    void WakeWaiters();

private:
    std::vector<ThreadState*> m_waiters;
};

}  // namespace tovisk::win32::detail
