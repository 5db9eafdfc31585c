// The kernel lock and deadlines.
#include "win32/detail/Kernel.h"

namespace tovisk::platform::detail {

std::mutex& KernelLock() {
    // Left alive at exit, for threads that are still winding down while statics are destroyed.
    static auto* lock = new std::mutex;
    return *lock;
}

Deadline::Deadline(DWORD milliseconds) {
    if (milliseconds != INFINITE) {
        m_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    }
}

bool Deadline::Passed() const {
    return m_end && std::chrono::steady_clock::now() >= *m_end;
}

void Deadline::WaitOn(std::condition_variable& wake, KernelGuard& lock) const {
    if (m_end) {
        wake.wait_until(lock, *m_end);
    } else {
        wake.wait(lock);
    }
}

}  // namespace tovisk::platform::detail
