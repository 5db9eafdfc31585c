// For implementers inside the layer: what the layer knows of each thread, and the one blocking
// primitive that every blocking call is built on.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "win32/Kernel.h"
#include "win32/UniqueFd.h"
#include "win32/detail/IoSource.h"
#include "win32/detail/Kernel.h"
#include "win32/detail/MessageQueue.h"

namespace tovisk::win32::detail {

struct ThreadState {
    explicit ThreadState(DWORD threadId) : id(threadId) {}

    // Under the kernel lock, by whatever the thread may be waiting for: wakes the thread if it is
    // asleep in SleepOnce. One wake-up per sleep, however many things change meanwhile.
    void Ring() {
        if (TakeRing()) {
            Wake();
        }
    }
    // The two halves of Ring, for a waker that gives the wake-up only after it has released the
    // kernel lock, so that the woken thread does not find the lock still held by its waker. Under
    // the lock: whether the thread is asleep and not yet rung, marking it rung. Anywhere, while the
    // state lives: the wake-up. One given late at worst wakes the thread once for nothing, as a
    // thread that woke meanwhile looks at what it waits for anyway.
    bool TakeRing();
    void Wake();

    // How the thread sleeps: on its wake-up word (a futex) when it watches nothing else, since
    // waking a thread that way costs half of waking it through a descriptor; in poll() on its
    // wake-up descriptor beside the descriptors of the requests it carries on, when it watches those.
    enum class Sleep : std::uint8_t { Awake, OnWord, OnDescriptors };

    const DWORD id;
    // Set under the kernel lock just before the thread sleeps, cleared by the thread when it wakes;
    // a ring outside that span would wake nobody.
    std::atomic<Sleep> sleep = Sleep::Awake;
    std::atomic<std::uint32_t> wakeWord = 0;
    // Set under the kernel lock, read anywhere (ThrowIfTerminated).
    std::atomic<bool> terminated = false;
    // Guarded by the kernel lock from here on.
    bool rung = false;
    // Made by the thread for its first sleep in poll(). None when the process had no descriptor
    // left to give; the thread then looks again every few milliseconds instead.
    UniqueFd wakeFd;
    DWORD terminateCode = 0;
    MessageQueue queue;
    std::vector<HWND> windows;
    bool retired = false;
    // From the end of a read that this thread carried on itself to its next ReadFile or blocking
    // call, the wake-ups that its messages are due are held back and given together at that point,
    // so that the notifications about one read wake their window's thread once, not once per line.
    bool holdingWakes = false;
    std::vector<std::shared_ptr<ThreadState>> heldWakes;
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

// Under the kernel lock, which it releases meanwhile: the calling thread sleeps in one poll() until
// it is rung, `timeout` passes (empty: no limit) or a descriptor of `io` is ready, then lets those
// sources make progress. `io` is emptied with the lock released, so no source dies under it.
void SleepOnce(KernelGuard& lock, ThreadState& self, std::optional<Deadline::Clock::duration> timeout,
               std::vector<ActiveIo>& io);

enum class BlockResult { Ready, TimedOut, Aborted };

// Under the kernel lock: blocks the calling thread until `ready()` holds (checked under the lock),
// the deadline passes or the thread is terminated. Messages sent to the thread are handled
// meanwhile, so a thread that owns windows never deadlocks against a worker sending to it; the
// requests that `collectIo` names (under the lock) are carried on meanwhile, and looked at once
// more when the deadline has passed, so a wait without time still sees what has arrived.
// Termination throws ThreadTerminated; during unwinding, where a second exception would end the
// process, it gives Aborted instead, so the call returns at once.
template <class Ready, class CollectIo>
BlockResult BlockUntil(KernelGuard& lock, ThreadState& self, const Deadline& deadline, Ready ready,
                       CollectIo collectIo) {
    bool lookedAfterDeadline = false;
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
        std::vector<ActiveIo> io;
        collectIo(io);
        const auto remaining = deadline.Remaining();
        if (remaining && remaining->count() == 0) {
            if (lookedAfterDeadline || io.empty()) {
                return BlockResult::TimedOut;
            }
            lookedAfterDeadline = true;
        }
        SleepOnce(lock, self, remaining, io);
    }
}

template <class Ready>
BlockResult BlockUntil(KernelGuard& lock, ThreadState& self, const Deadline& deadline, Ready ready) {
    return BlockUntil(lock, self, deadline, ready, [](std::vector<ActiveIo>&) {});
}

}  // namespace tovisk::win32::detail
