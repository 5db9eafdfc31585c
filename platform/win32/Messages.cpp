// PostMessageW, SendMessageW, PumpMessages and the queue's wake-ups for event loops.
#include "win32/Messages.h"

#include <algorithm>
#include <utility>

#include "win32/Errors.h"
#include "win32/detail/Poll.h"
#include "win32/detail/ThreadState.h"
#include "win32/detail/Window.h"

namespace {

namespace detail = tovisk::win32::detail;
using detail::KernelGuard;
using detail::KernelLock;

void CallHook(const detail::WakeHook& hook) {
    if (hook) {
        (*hook)();
    }
}

std::shared_ptr<detail::Window> LiveWindow(HWND handle) {
    auto window = detail::LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

// Keeps a cross-thread sent message valid for its receiver however SendMessageW is left. A message
// not yet taken is withdrawn; one whose handler runs is waited out, since the handler may read what
// lParam points to on this thread's stack. Messages sent to this (terminated) thread meanwhile are
// refused with 0 rather than handled, so two threads sending to each other cannot deadlock here.
class SentWithdrawal {
public:
    SentWithdrawal(KernelGuard& lock, detail::SentMessage& sent) : m_lock(lock), m_sent(sent) {}
    ~SentWithdrawal() {
        if (m_sent.done) {
            return;
        }
        if (!m_sent.started) {
            std::erase(m_sent.window->owner->queue.sent, &m_sent);
            return;
        }
        detail::ThreadState& self = *m_sent.sender;
        while (!m_sent.done) {
            for (detail::SentMessage* incoming : self.queue.sent) {
                detail::CompleteSent(*incoming, 0);
            }
            self.queue.sent.clear();
            std::vector<detail::ActiveIo> none;
            detail::SleepOnce(m_lock, self, std::nullopt, none);
        }
    }
    SentWithdrawal(const SentWithdrawal&) = delete;
    SentWithdrawal& operator=(const SentWithdrawal&) = delete;

private:
    KernelGuard& m_lock;
    detail::SentMessage& m_sent;
};

LRESULT SendToOtherThread(const std::shared_ptr<detail::Window>& window, detail::SentMessage& sent) {
    detail::ThreadState& self = *sent.sender;
    KernelGuard lock(KernelLock());
    if (!window->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    window->owner->queue.sent.push_back(&sent);
    const SentWithdrawal withdrawal(lock, sent);
    if (const detail::Wakeup wakeup = detail::NoteArrival(self, window->owner);
        wakeup.thread || wakeup.hook) {
        const detail::KernelUnlocked unlocked(lock);
        detail::GiveWakeup(wakeup);
    }
    const auto result =
        detail::BlockUntil(lock, self, detail::Deadline(INFINITE), [&sent] { return sent.done; });
    return result == detail::BlockResult::Ready ? sent.result : 0;
}

}  // namespace

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto window = LiveWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Taken before the lock: a thread's first layer call makes its state under the lock.
    detail::ThreadState& self = detail::CurrentThread();
    detail::Wakeup wakeup;
    {
        const KernelGuard lock(KernelLock());
        if (!window->alive) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->owner->queue.posted.push_back({window, handle, message, wParam, lParam});
        wakeup = detail::NoteArrival(self, window->owner);
    }
    detail::GiveWakeup(wakeup);
    return TRUE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto window = LiveWindow(handle);
    if (!window) {
        return 0;
    }
    detail::ThreadState& self = detail::CurrentThread();
    if (window->owner.get() == &self) {
        return window->proc(handle, message, wParam, lParam);
    }
    detail::SentMessage sent{window, handle, message, wParam, lParam, &self};
    return SendToOtherThread(window, sent);
}

namespace tovisk::win32 {

int PumpMessages(DWORD milliseconds) {
    detail::ThreadState& self = detail::CurrentThread();
    // Only posted messages already queued now are handled, so a handler that posts to its own window
    // cannot keep this call going forever; later ones wait for the next call.
    std::size_t postedBudget = 0;
    {
        KernelGuard lock(KernelLock());
        self.queue.BeginPump();
        const auto ready = [&self] { return !self.queue.Empty(); };
        if (detail::BlockUntil(lock, self, detail::Deadline(milliseconds), ready) !=
            detail::BlockResult::Ready) {
            return 0;
        }
        postedBudget = self.queue.posted.size();
    }
    int handled = 0;
    for (;;) {
        detail::PostedMessage posted;
        {
            KernelGuard lock(KernelLock());
            if (detail::ServeOneSentMessage(lock, self)) {
                ++handled;
                continue;
            }
            if (postedBudget == 0 || self.queue.posted.empty()) {
                break;
            }
            posted = std::move(self.queue.posted.front());
            self.queue.posted.pop_front();
            --postedBudget;
        }
        posted.window->proc(posted.handle, posted.message, posted.wParam, posted.lParam);
        ++handled;
    }
    return handled;
}

void SetQueueWakeHook(DWORD thread, std::function<void()> hook) {
    const auto state = detail::FindThread(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    detail::WakeHook installed = hook ? std::make_shared<std::function<void()>>(std::move(hook)) : nullptr;
    detail::WakeHook previous;
    detail::WakeHook callNow;
    {
        const KernelGuard lock(KernelLock());
        previous = std::exchange(state->queue.wakeHook, installed);
        // Messages that were queued before the hook existed still need their wake-up.
        state->queue.wakeOutstanding = installed && !state->queue.Empty();
        if (state->queue.wakeOutstanding) {
            callNow = installed;
        }
    }
    CallHook(callNow);
}

int GetQueueWakeDescriptor(DWORD thread) {
    const auto state = detail::FindThread(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const KernelGuard lock(KernelLock());
    detail::MessageQueue& queue = state->queue;
    if (!queue.wakeFd) {
        queue.wakeFd = detail::NewWakeFd();
        if (!queue.wakeFd) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return -1;
        }
    }
    // Messages that were queued before the descriptor existed still need their wake-up.
    if (!queue.Empty()) {
        queue.wakeOutstanding = true;
        queue.RingDescriptor();
    }
    return queue.wakeFd.Get();
}

}  // namespace tovisk::win32
