// Waiter lists of waitable objects.
#include "win32/detail/Waitable.h"

#include <algorithm>

#include "win32/detail/ThreadState.h"

namespace tovisk::win32::detail {

void Waitable::AddWaiter(ThreadState& waiter) {
    m_waiters.push_back(&waiter);
}

void Waitable::RemoveWaiter(ThreadState& waiter) {
    // One entry per AddWaiter: a wait may name the same object twice.
    const auto found = std::find(m_waiters.begin(), m_waiters.end(), &waiter);
    if (found != m_waiters.end()) {
        m_waiters.erase(found);
    }
}

void Waitable::WakeWaiters() {
    for (ThreadState* waiter : m_waiters) {
        waiter->Ring();
    }
}

}  // namespace tovisk::win32::detail
