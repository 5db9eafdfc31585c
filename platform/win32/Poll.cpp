// Wake-up descriptors and poll().
#include "win32/detail/Poll.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace tovisk::win32::detail {

// Non-blocking, so draining a descriptor that nobody rang returns instead of hanging. If eventfd
// fails, its -1 makes an empty UniqueFd that tests false.
UniqueFd NewWakeFd() {
    return UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
}

// Adds 1 to the eventfd counter, which makes it readable; rings that arrive before a drain add up.
void RingWakeFd(const UniqueFd& fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd.Get(), &one, sizeof one);
}

// One read resets the counter to zero, however many rings it holds.
void DrainWakeFd(const UniqueFd& fd) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = ::read(fd.Get(), &count, sizeof count);
}

namespace {

// Splits into whole seconds and the rest: 1500 ms gives 1 s and 500'000'000 ns.
timespec SpanOf(PollClock::duration duration) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// The futex calls take the word's own 32 bits.
std::uint32_t* WordOf(std::atomic<std::uint32_t>& word) {
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    return reinterpret_cast<std::uint32_t*>(&word);  // NOLINT: the layout is checked above
}

}  // namespace

// The kernel sleeps only while the word still equals `seen`, so a bump made after the caller
// loaded it is not lost. No timeout means no limit.
void WaitOnWord(std::atomic<std::uint32_t>& word, std::uint32_t seen,
                std::optional<PollClock::duration> timeout) {
    const timespec span = timeout ? SpanOf(*timeout) : timespec{};
    // Every outcome (woken, changed before the call, timed out, interrupted) sends the caller back
    // to look at what it waits for.
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAIT_PRIVATE, seen, timeout ? &span : nullptr, nullptr, 0);
}

// Change the word first: a thread about to sleep on the old value then returns at once.
void WakeWord(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void PollFor(std::vector<pollfd>& fds, std::optional<PollClock::duration> timeout) {
    const timespec span = timeout ? SpanOf(*timeout) : timespec{};
    if (::ppoll(fds.data(), fds.size(), timeout ? &span : nullptr, nullptr) < 0) {
        // After a failure such as a signal, revents can't be relied on; zeros read as nothing
        // ready.
        for (pollfd& fd : fds) {
            fd.revents = 0;
        }
    }
}

std::optional<PollClock::duration> Sooner(std::optional<PollClock::duration> timeout,
                                          std::optional<PollClock::time_point> due,
                                          PollClock::time_point now) {
    if (!due) {
        return timeout;
    }
    // A due time already past gives zero, not a negative span: with 50 ms allowed and due 5 ms
    // ago, the poll returns at once.
    const auto left = std::max<PollClock::duration>(*due - now, PollClock::duration::zero());
    return timeout ? std::min(*timeout, left) : left;
}

}  // namespace tovisk::win32::detail
