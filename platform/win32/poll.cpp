// Wake-up descriptors and poll().
#include "win32/detail/Poll.h"

#include <sys/eventfd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace tovisk::platform::detail {

UniqueFd NewWakeFd() {
    // Non-blocking, so draining a counter that is already zero, or ringing one at its limit, fails
    // at once instead of putting the caller to sleep.
    return UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
}

void RingWakeFd(const UniqueFd& fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd.Get(), &one, sizeof one);
}

void DrainWakeFd(const UniqueFd& fd) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t drained = ::read(fd.Get(), &count, sizeof count);
}

void PollFor(std::vector<pollfd>& fds, std::optional<PollClock::duration> timeout) {
    timespec span{};
    if (timeout) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
        // Split because tv_nsec must stay below one second: 1.5 s gives tv_sec 1 and tv_nsec
        // 500,000,000.
        span.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        span.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    // A null span waits without limit. On failure the entries may still hold old revents, so they
    // are cleared and the caller sees nothing ready.
    if (::ppoll(fds.data(), fds.size(), timeout ? &span : nullptr, nullptr) < 0) {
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
    // A due time already past counts as zero, since ppoll() refuses a negative span: due 5 ms ago
    // with a 20 ms timeout gives 0.
    const auto left = std::max<PollClock::duration>(*due - now, PollClock::duration::zero());
    return timeout ? std::min(*timeout, left) : left;
}

}  // namespace tovisk::platform::detail
