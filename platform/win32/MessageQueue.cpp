// Hand-off of messages between threads.
#include "win32/detail/MessageQueue.h"

#include <algorithm>

#include "win32/detail/Poll.h"
#include "win32/detail/ThreadState.h"
#include "win32/detail/Window.h"

namespace tovisk::win32::detail {

namespace {

// Under the kernel lock: what a message arriving in `owner`'s queue is due.
Wakeup WakeupFor(const std::shared_ptr<ThreadState>& owner) {
    MessageQueue& queue = owner->queue;
    // A held wake-up whose messages the owner has handled meanwhile is due nothing.
    if (queue.Empty()) {
        return {};
    }
    Wakeup wakeup{owner->TakeRing() ? owner : nullptr, nullptr};
    if (!queue.wakeOutstanding && (queue.wakeHook || queue.wakeFd)) {
        queue.wakeOutstanding = true;
        queue.RingDescriptor();
        wakeup.hook = queue.wakeHook;
    }
    return wakeup;
}

}  // namespace

void GiveWakeup(const Wakeup& wakeup) {
    if (wakeup.thread) {
        wakeup.thread->Wake();
    }
    if (wakeup.hook) {
        (*wakeup.hook)();
    }
}

Wakeup NoteArrival(ThreadState& poster, const std::shared_ptr<ThreadState>& owner) {
    if (!poster.holdingWakes) {
        return WakeupFor(owner);
    }
    if (std::find(poster.heldWakes.begin(), poster.heldWakes.end(), owner) == poster.heldWakes.end()) {
        poster.heldWakes.push_back(owner);
    }
    return {};
}

std::vector<Wakeup> ReleaseHeldWakes(ThreadState& poster) {
    poster.holdingWakes = false;
    std::vector<Wakeup> wakeups;
    wakeups.reserve(poster.heldWakes.size());
    for (const auto& owner : poster.heldWakes) {
        wakeups.push_back(WakeupFor(owner));
    }
    poster.heldWakes.clear();
    return wakeups;
}

void GiveHeldWakes() {
    ThreadState& self = CurrentThread();
    std::vector<Wakeup> wakeups;
    {
        const KernelGuard lock(KernelLock());
        if (!self.holdingWakes) {
            return;
        }
        wakeups = ReleaseHeldWakes(self);
    }
    for (const Wakeup& wakeup : wakeups) {
        GiveWakeup(wakeup);
    }
}

void MessageQueue::RingDescriptor() {
    if (!wakeFd || wakeFdRung) {
        return;
    }
    RingWakeFd(wakeFd);
    wakeFdRung = true;
}

void MessageQueue::BeginPump() {
    // Whatever arrives from here on is due a wake-up again.
    wakeOutstanding = false;
    if (wakeFdRung) {
        DrainWakeFd(wakeFd);
        wakeFdRung = false;
    }
}

void CompleteSent(SentMessage& sent, LRESULT result) {
    sent.result = result;
    sent.done = true;
    // The sender may return as soon as it sees `done`, so `sent` is not touched after this.
    sent.sender->Ring();
}

std::vector<PostedMessage> TakeMessagesOf(MessageQueue& queue, const Window* window) {
    const auto matches = [window](const auto& m) { return window == nullptr || m.window.get() == window; };
    std::erase_if(queue.sent, [&](SentMessage* sent) {
        if (!matches(*sent)) {
            return false;
        }
        CompleteSent(*sent, 0);
        return true;
    });
    std::vector<PostedMessage> taken;
    std::erase_if(queue.posted, [&](PostedMessage& posted) {
        if (!matches(posted)) {
            return false;
        }
        taken.push_back(std::move(posted));
        return true;
    });
    return taken;
}

bool ServeOneSentMessage(KernelGuard& lock, ThreadState& self) {
    if (self.queue.sent.empty()) {
        return false;
    }
    SentMessage& sent = *self.queue.sent.front();
    self.queue.sent.pop_front();
    sent.started = true;
    // Completes even when the handler unwinds (its thread terminated), so no sender is left waiting.
    struct Completion {
        SentMessage& sent;
        LRESULT result = 0;
        ~Completion() { CompleteSent(sent, result); }
    } completion{sent};
    const KernelUnlocked unlocked(lock);
    completion.result = sent.window->proc(sent.handle, sent.message, sent.wParam, sent.lParam);
    return true;
}

}  // namespace tovisk::win32::detail
