// For implementers inside the layer: what a thread sleeps on, a wake-up word or descriptors in poll().
#pragma once

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "win32/UniqueFd.h"

namespace tovisk::win32::detail {

using PollClock = std::chrono::steady_clock;

// An eventfd that only wakes whoever polls it; invalid when the process has no descriptor left.
UniqueFd NewWakeFd();
// Makes it readable; a counter at its limit refuses the write and is readable all the same.
void RingWakeFd(const UniqueFd& fd);
// Makes it read empty again.
void DrainWakeFd(const UniqueFd& fd);

// Sleeps until `word` no longer holds `seen`, `timeout` passes (empty: without limit) or a spurious
// wake; WakeWord wakes one sleeper after the word was changed.
void WaitOnWord(std::atomic<std::uint32_t>& word, std::uint32_t seen,
                std::optional<PollClock::duration> timeout);
void WakeWord(std::atomic<std::uint32_t>& word);

// One ppoll() over `fds` for at most `timeout` (empty: without limit), to the nanosecond. An
// interrupted poll returns as a spurious wake, with no revents set.
void PollFor(std::vector<pollfd>& fds, std::optional<PollClock::duration> timeout);

// The earlier of a time-out and the time left until `due`; empty only when both are.
std::optional<PollClock::duration> Sooner(std::optional<PollClock::duration> timeout,
                                          std::optional<PollClock::time_point> due,
                                          PollClock::time_point now);

}  // namespace tovisk::win32::detail
