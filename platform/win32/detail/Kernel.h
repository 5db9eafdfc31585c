// For implementers inside the layer: the kernel lock and deadlines of blocking calls.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "win32/types.h"

namespace tovisk::platform::detail {

// One lock guards the state of every waitable object, every waiter list and every message queue.
// A wait on several objects and a hand-off between message queues then never has to order locks;
// the system runs a handful of threads, so the lock is never held for long or fought over much.
// Nothing that can call back into the layer (a window procedure, a hook) runs while it is held.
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
    explicit Deadline(DWORD milliseconds);

    bool Passed() const;
    // Sleeps on `wake` until notified, spuriously woken or the deadline.
    void WaitOn(std::condition_variable& wake, KernelGuard& lock) const;

private:
    std::optional<std::chrono::steady_clock::time_point> m_end;
};

}  // namespace tovisk::platform::detail
