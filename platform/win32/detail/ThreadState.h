// For implementers inside the layer: what the layer knows of each thread, and the one blocking
// primitive that every blocking call is built on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <vector>

#include "win32/detail/Kernel.h"
#include "win32/detail/MessageQueue.h"
#include "win32/kernel.h"

namespace tovisk::platform::detail {

struct ThreadState {
    explicit ThreadState(DWORD threadId) : id(threadId) {}

    const DWORD id;
    // Only this thread sleeps on it; whatever it may be waiting for notifies it under the kernel lock.
    std::condition_variable wake;
    // Set under the kernel lock, read anywhere (ThrowIfTerminated).
    std::atomic<bool> terminated = false;
    // Guarded by the kernel lock from here on.
    DWORD terminateCode = 0;
    MessageQueue queue;
    std::vector<HWND> windows;
    bool retired = false;
};

// The calling thread's state; threads that the layer did not start get one on first use.
ThreadState& CurrentThread();
std::shared_ptr<ThreadState> CurrentThreadShared();
// A state with its id for a thread about to be started; the thread adopts it as its first act.
std::shared_ptr<ThreadState> NewThreadState();
void AdoptThreadState(std::shared_ptr<ThreadState> state);
// The calling thread leaves the layer: its windows go and its queue is emptied, so nobody waits for
// it any more. Runs when a thread ends, at the latest as its thread-local storage goes.
void RetireCurrentThread();
// Null for an id that no live thread has.
std::shared_ptr<ThreadState> FindThread(DWORD id);

enum class BlockResult { Ready, TimedOut, Aborted };

// Under the kernel lock: blocks the calling thread until `ready()` holds (checked under the lock),
// the deadline passes or the thread is terminated. Messages sent to the thread are handled
// meanwhile, so a thread that owns windows never deadlocks against a worker sending to it.
// Termination throws ThreadTerminated; during unwinding, where a second exception would end the
// process, it gives Aborted instead, so the call returns at once.
template <class Ready>
BlockResult BlockUntil(KernelGuard& lock, ThreadState& self, const Deadline& deadline, Ready ready) {
    for (;;) {
        if (self.terminated) {
            if (std::uncaught_exceptions() > 0) {
                return BlockResult::Aborted;
            }
            throw ThreadTerminated{};
        }
        if (ready()) {
            return BlockResult::Ready;
        }
        if (ServeOneSentMessage(lock, self)) {
            continue;
        }
        if (deadline.Passed()) {
            return BlockResult::TimedOut;
        }
        deadline.WaitOn(self.wake, lock);
    }
}

}  // namespace tovisk::platform::detail
