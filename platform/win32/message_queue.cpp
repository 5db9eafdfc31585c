// Hand-off of messages between threads.
#include <algorithm>

#include "win32/detail/MessageQueue.h"
#include "win32/detail/ThreadState.h"
#include "win32/detail/Window.h"

namespace tovisk::platform::detail {

WakeHook NoteArrival(ThreadState& owner) {
    owner.wake.notify_one();
    if (owner.queue.wakeOutstanding || !owner.queue.wakeHook) {
        return nullptr;
    }
    owner.queue.wakeOutstanding = true;
    return owner.queue.wakeHook;
}

void CompleteSent(SentMessage& sent, LRESULT result) {
    sent.result = result;
    sent.done = true;
    // The sender may return as soon as it sees `done`, so `sent` is not touched after this.
    sent.sender->wake.notify_one();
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
