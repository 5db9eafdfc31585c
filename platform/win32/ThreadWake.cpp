// How a blocked thread sleeps and is woken: on its wake-up word, or in one poll() over its wake-up
// descriptor and the descriptors of the requests it carries on.
#include "win32/detail/Poll.h"
#include "win32/detail/ThreadState.h"

namespace tovisk::win32::detail {

namespace {

// How often a thread without a wake-up descriptor looks at what it waits for.
constexpr auto kRecheckWithoutDescriptor = std::chrono::milliseconds(5);

// Without the kernel lock: one poll() over the thread's descriptor and its sources', then each
// source that is ready or due makes its progress.
void SleepInPoll(ThreadState& self, std::optional<PollClock::duration> timeout,
                 const std::vector<ActiveIo>& sources) {
    std::vector<pollfd> fds{{self.wakeFd.Get(), POLLIN, 0}};
    std::vector<std::optional<PollClock::time_point>> due;
    const auto now = PollClock::now();
    if (!self.wakeFd) {
        timeout = Sooner(timeout, now + kRecheckWithoutDescriptor, now);
    }
    for (const ActiveIo& active : sources) {
        const IoWatch watch = active.source->Watch(active.direction);
        fds.push_back({watch.fd, watch.events, 0});
        due.push_back(watch.due);
        timeout = Sooner(timeout, watch.due, now);
    }
    PollFor(fds, timeout);
    self.sleep = ThreadState::Sleep::Awake;
    // By what it reported, not by `rung`: a wake-up given late may land after the thread woke.
    if ((fds[0].revents & POLLIN) != 0) {
        DrainWakeFd(self.wakeFd);
    }
    const auto woke = PollClock::now();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const short revents = fds[i + 1].revents;
        if (revents != 0 || (due[i] && woke >= *due[i])) {
            sources[i].source->Drive(sources[i].direction, revents);
        }
    }
}

}  // namespace

bool ThreadState::TakeRing() {
    if (rung || sleep.load() == Sleep::Awake) {
        return false;
    }
    rung = true;
    return true;
}

void ThreadState::Wake() {
    switch (sleep.load()) {
        case Sleep::Awake:
            break;
        case Sleep::OnWord:
            wakeWord.fetch_add(1);
            WakeWord(wakeWord);
            break;
        case Sleep::OnDescriptors:
            // Made before the thread first slept this way, and never changed after.
            if (wakeFd) {
                RingWakeFd(wakeFd);
            }
            break;
    }
}

void SleepOnce(KernelGuard& lock, ThreadState& self, std::optional<Deadline::Clock::duration> timeout,
               std::vector<ActiveIo>& io) {
    const std::vector<Wakeup> wakeups = ReleaseHeldWakes(self);
    const bool watchesIo = !io.empty();
    if (watchesIo && !self.wakeFd) {
        self.wakeFd = NewWakeFd();
    }
    const std::uint32_t seen = self.wakeWord.load();
    self.sleep = watchesIo ? ThreadState::Sleep::OnDescriptors : ThreadState::Sleep::OnWord;
    {
        const KernelUnlocked unlocked(lock);
        for (const Wakeup& wakeup : wakeups) {
            GiveWakeup(wakeup);
        }
        // Declared after the unlock, so that the sources are let go before the lock is taken back.
        const std::vector<ActiveIo> sources = std::move(io);
        if (watchesIo) {
            SleepInPoll(self, timeout, sources);
        } else {
            WaitOnWord(self.wakeWord, seen, timeout);
            self.sleep = ThreadState::Sleep::Awake;
        }
    }
    self.rung = false;
}

}  // namespace tovisk::win32::detail
