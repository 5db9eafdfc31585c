// For implementers inside the layer: a thread's queue of sent and posted window messages.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "win32/Messages.h"
#include "win32/UniqueFd.h"
#include "win32/detail/Kernel.h"

namespace tovisk::win32::detail {

struct ThreadState;
struct Window;

// A message from SendMessageW on another thread. It lives on the sender's stack: the sender stays
// in SendMessageW until `done` (set under the kernel lock) or until it has taken the message back
// out of the queue, so the receiver may use it, and whatever lParam points to, until it completes.
struct SentMessage {
    std::shared_ptr<Window> window;
    HWND handle;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ThreadState* sender;
    bool started = false;
    bool done = false;
    LRESULT result = 0;
};

struct PostedMessage {
    std::shared_ptr<Window> window;
    HWND handle = nullptr;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using WakeHook = std::shared_ptr<std::function<void()>>;

// Every member is guarded by the kernel lock.
struct MessageQueue {
    std::deque<SentMessage*> sent;
    std::deque<PostedMessage> posted;
    WakeHook wakeHook;
    // For an event loop outside the layer (GetQueueWakeDescriptor); made on first request.
    UniqueFd wakeFd;
    bool wakeFdRung = false;
    // The hook has been called, or the descriptor made readable, and the thread has not begun a
    // PumpMessages since.
    bool wakeOutstanding = false;

    bool Empty() const { return sent.empty() && posted.empty(); }
    // Makes the descriptor readable, if there is one.
    void RingDescriptor();
    // A PumpMessages begins: the wake-up has been answered and the descriptor reads empty again.
    void BeginPump();
};

// What a message's arrival is due: the owner's wake-up if it is asleep, and the hook's call. Decided
// under the kernel lock, given by GiveWakeup after it is released.
struct Wakeup {
    std::shared_ptr<ThreadState> thread;
    WakeHook hook;
};
void GiveWakeup(const Wakeup& wakeup);

// Under the kernel lock, after `poster` put a message into `owner`'s queue: makes the owner's
// queue descriptor readable when a wake-up is due, and returns the rest of the wake-up. While the
// poster holds its wake-ups back (ThreadState::holdingWakes) all of that waits for ReleaseHeldWakes.
Wakeup NoteArrival(ThreadState& poster, const std::shared_ptr<ThreadState>& owner);

// Under the kernel lock: the wake-ups `poster` held back; it holds none from here on.
std::vector<Wakeup> ReleaseHeldWakes(ThreadState& poster);

// The same for the calling thread, taking the kernel lock and giving the wake-ups itself.
void GiveHeldWakes();

// Under the kernel lock: hands a sent message back to its sender with `result`.
void CompleteSent(SentMessage& sent, LRESULT result);

// Under the kernel lock: removes the messages queued for `window` (all of them when it is null) and
// releases their senders with 0. The posted ones are handed back so that the caller drops them
// after releasing the lock.
std::vector<PostedMessage> TakeMessagesOf(MessageQueue& queue, const Window* window);

// Under the kernel lock: runs the handler of the calling thread's oldest sent message, with the lock
// released meanwhile. False when none is queued.
bool ServeOneSentMessage(KernelGuard& lock, ThreadState& self);

}  // namespace tovisk::win32::detail
