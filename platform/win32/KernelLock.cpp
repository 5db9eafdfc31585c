// The kernel lock and deadlines.
#include <algorithm>

#include "win32/detail/Kernel.h"

namespace tovisk::win32::detail {

std::mutex& KernelLock() {
    // Left alive at exit, for threads that are still winding down while statics are destroyed.
    static auto* lock = new std::mutex;
    return *lock;
}

Deadline::Deadline(DWORD milliseconds) {
    if (milliseconds != INFINITE) {
        m_end = Clock::now() + std::chrono::milliseconds(milliseconds);
    }
}

std::optional<Deadline::Clock::duration> Deadline::Remaining() const {
    if (!m_end) {
        return std::nullopt;
    }
    return std::max(*m_end - Clock::now(), Clock::duration::zero());
}

}  // namespace tovisk::win32::detail
