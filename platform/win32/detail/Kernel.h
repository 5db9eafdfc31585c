// For implementers inside the layer: the kernel lock and deadlines of blocking calls.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>

#include "win32/Types.h"

namespace tovisk::win32::detail {

// One lock guards the state of every waitable object, every waiter list and every message queue.
// A wait on several objects and a hand-off between message queues then never has to order locks;
// the system runs a handful of threads, so the lock is never held for long or fought over much.
// Nothing that can call back into the layer (a window procedure, a hook) runs while it is held.
// A port's own lock, where both are held, is taken first.
std::mutex& KernelLock();
using KernelGuard = std::unique_lock<std::mutex>;

// Releases the kernel lock around a call out of the layer and takes it back however the call ends.
class KernelUnlocked {
public:
    explicit KernelUnlocked(KernelGuard& lock) : m_lock(lock) { m_lock.unlock(); }
    ~KernelUnlocked() { m_lock.lock(); }
    KernelUnlocked(const KernelUnlocked&) = delete;
    KernelUnlocked& operator=(const KernelUnlocked&) = delete;

private:
    KernelGuard& m_lock;
};

// The end of a blocking call's time-out; INFINITE never passes.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(DWORD milliseconds);

    // Time left, zero once passed; empty for INFINITE.
    std::optional<Clock::duration> Remaining() const;

private:
    std::optional<Clock::time_point> m_end;
};

}  // namespace tovisk::win32::detail
