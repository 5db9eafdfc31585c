// Hand-off of messages between threads.
#include <algorithm>

#include "win32/detail/MessageQueue.h"
#include "win32/detail/Poll.h"
#include "win32/detail/ThreadState.h"
#include "win32/detail/Window.h"

namespace tovisk::platform::detail {

namespace {

// Under the kernel lock: what a message arriving in `owner`'s queue is due.
WakeHook Wake(ThreadState& owner) {
    owner.Ring();
    MessageQueue& queue = owner.queue;
    if (queue.wakeOutstanding || queue.Empty() || (!queue.wakeHook && !queue.wakeFd)) {
        return nullptr;
    }
    queue.wakeOutstanding = true;
    queue.RingDescriptor();
    return queue.wakeHook;
}

}  // namespace

WakeHook NoteArrival(ThreadState& poster, const std::shared_ptr<ThreadState>& owner) {
    if (!poster.holdingWakes) {
        return Wake(*owner);
    }
    if (std::find(poster.heldWakes.begin(), poster.heldWakes.end(), owner) == poster.heldWakes.end()) {
        poster.heldWakes.push_back(owner);
    }
    return nullptr;
}

std::vector<WakeHook> ReleaseHeldWakes(ThreadState& poster) {
    poster.holdingWakes = false;
    std::vector<WakeHook> hooks;
    for (const auto& owner : poster.heldWakes) {
        if (WakeHook hook = Wake(*owner)) {
            hooks.push_back(std::move(hook));
        }
    }
    poster.heldWakes.clear();
    return hooks;
}

void GiveHeldWakes() {
    ThreadState& self = CurrentThread();
    std::vector<WakeHook> hooks;
    {
        const KernelGuard lock(KernelLock());
        if (!self.holdingWakes) {
            return;
        }
        hooks = ReleaseHeldWakes(self);
    }
    for (const WakeHook& hook : hooks) {
        (*hook)();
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

}  // namespace tovisk::platform::detail
