// Per-thread state: ids, the registry of live threads, and leaving the layer at thread end.
#include "win32/detail/ThreadState.h"

#include <atomic>
#include <unordered_map>

#include "win32/detail/Window.h"

namespace tovisk::win32::detail {

namespace {

// Guarded by the kernel lock; left alive at exit like the lock itself.
std::unordered_map<DWORD, std::weak_ptr<ThreadState>>& Registry() {
    static auto* registry = new std::unordered_map<DWORD, std::weak_ptr<ThreadState>>;
    return *registry;
}

void Retire(ThreadState& state) {
    std::vector<Wakeup> wakeups;
    {
        KernelGuard lock(KernelLock());
        if (state.retired) {
            return;
        }
        state.retired = true;
        Registry().erase(state.id);
        wakeups = ReleaseHeldWakes(state);
    }
    for (const Wakeup& wakeup : wakeups) {
        GiveWakeup(wakeup);
    }
    ReleaseWindowsOf(state);
}

// Retiring from the slot's destructor also covers threads that the layer did not start (the GUI
// thread, a test's thread) when they end.
struct CurrentSlot {
    CurrentSlot() = default;
    CurrentSlot(const CurrentSlot&) = delete;
    CurrentSlot& operator=(const CurrentSlot&) = delete;
    ~CurrentSlot() {
        if (state) {
            Retire(*state);
        }
    }

    std::shared_ptr<ThreadState> state;
};

thread_local CurrentSlot t_current;

}  // namespace

std::shared_ptr<ThreadState> NewThreadState() {
    static std::atomic<DWORD> nextId{1};
    auto state = std::make_shared<ThreadState>(nextId.fetch_add(1, std::memory_order_relaxed));
    KernelGuard lock(KernelLock());
    Registry().emplace(state->id, state);
    return state;
}

void AdoptThreadState(std::shared_ptr<ThreadState> state) {
    t_current.state = std::move(state);
}

ThreadState& CurrentThread() {
    if (!t_current.state) {
        AdoptThreadState(NewThreadState());
    }
    return *t_current.state;
}

std::shared_ptr<ThreadState> CurrentThreadShared() {
    CurrentThread();
    return t_current.state;
}

void RetireCurrentThread() {
    Retire(CurrentThread());
}

std::shared_ptr<ThreadState> FindThread(DWORD id) {
    KernelGuard lock(KernelLock());
    const auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : found->second.lock();
}

void ThrowIfTerminated() {
    // Not while unwinding: a second exception would end the process instead of the thread.
    if (CurrentThread().terminated && std::uncaught_exceptions() == 0) {
        throw ThreadTerminated{};
    }
}

}  // namespace tovisk::win32::detail

DWORD GetCurrentThreadId() {
    return tovisk::win32::detail::CurrentThread().id;
}
