// How a blocked thread sleeps and is woken: one poll() over its own wake-up descriptor and the
// descriptors of the requests it carries on.
#include "win32/detail/Poll.h"
#include "win32/detail/ThreadState.h"

namespace tovisk::platform::detail {

namespace {

// How often a thread without a wake-up descriptor looks at what it waits for.
constexpr auto kRecheckWithoutDescriptor = std::chrono::milliseconds(5);

}  // namespace

ThreadState::ThreadState(DWORD threadId) : id(threadId), wakeFd(NewWakeFd()) {}

void ThreadState::Ring() {
    if (!sleeping.load() || rung || !wakeFd) {
        return;
    }
    RingWakeFd(wakeFd);
    rung = true;
}

void SleepOnce(KernelGuard& lock, ThreadState& self, std::optional<Deadline::Clock::duration> timeout,
               std::vector<ActiveIo>& io) {
    const std::vector<WakeHook> hooks = ReleaseHeldWakes(self);
    self.sleeping = true;
    {
        const KernelUnlocked unlocked(lock);
        for (const WakeHook& hook : hooks) {
            (*hook)();
        }
        // Declared after the unlock, so that the sources are let go before the lock is taken back.
        const std::vector<ActiveIo> sources = std::move(io);
        std::vector<pollfd> fds{{self.wakeFd.Get(), POLLIN, 0}};
        std::vector<std::optional<PollClock::time_point>> due;
        if (!self.wakeFd) {
            timeout = Sooner(timeout, PollClock::now() + kRecheckWithoutDescriptor, PollClock::now());
        }
        const auto now = PollClock::now();
        for (const ActiveIo& active : sources) {
            const IoWatch watch = active.source->Watch(active.direction);
            fds.push_back({watch.fd, watch.events, 0});
            due.push_back(watch.due);
            timeout = Sooner(timeout, watch.due, now);
        }
        PollFor(fds, timeout);
        self.sleeping = false;
        const auto woke = PollClock::now();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const short revents = fds[i + 1].revents;
            if (revents != 0 || (due[i] && woke >= *due[i])) {
                sources[i].source->Drive(sources[i].direction, revents);
            }
        }
    }
    if (self.rung) {
        DrainWakeFd(self.wakeFd);
        self.rung = false;
    }
}

}  // namespace tovisk::platform::detail
