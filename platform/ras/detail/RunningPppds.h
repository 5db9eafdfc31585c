// For implementers inside the layer: the pppds this program started in an earlier run that still
// run for the calling user, read from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovisk::ras::detail {

struct RunningPppd {
    pid_t pid = -1;
    std::string entry;
    // Clock ticks since boot, which tell this process from a later one with the same id.
    std::uint64_t startTicks = 0;
    std::chrono::system_clock::time_point started;
};

// Every process of the calling user (its real user id) whose arguments carry our ipparam mark.
std::vector<RunningPppd> FindMarkedPppds();

// The process `pid` is still the one that started at `startTicks` and has not ended.
bool IsStillRunning(pid_t pid, std::uint64_t startTicks);

}  // namespace tovisk::ras::detail
