/*
 * Walks /proc for pppd processes that carry this program's mark and belong to the current user.
 * Each hit is recorded with its pid, entry and start ticks. IsStillRunning later compares those
 * ticks too, because a pid alone may have been reused by another process.
 */
#include "ras/detail/RunningPppds.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ras/EarlierPppd.h"
#include "ras/detail/Peers.h"

namespace tovisk::ras::detail {

namespace {

// /proc files are small; this bounds what one read takes.
constexpr std::streamsize kLongestProcFile = 1 << 16;

// A file that cannot be opened, such as that of a process that has just ended, gives an empty
// text.
std::string ReadProcFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(kLongestProcFile), '\0');
    file.read(text.data(), kLongestProcFile);
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// Nine digits at most keep the number below the 32-bit limit: 999999999 fits. Names such as "self"
// are refused.
std::optional<pid_t> ProcessId(const std::string& name) {
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(name));
}

// The ticks count from boot: at 100 per second, 12345 ticks are 123450 ms after it. Without a boot
// time or tick rate the present time stands in.
std::chrono::system_clock::time_point StartOf(std::uint64_t ticks) {
    const std::optional<std::uint64_t> boot = BootTime(ReadProcFile("/proc/stat"));
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!boot || perSecond <= 0) {
        return std::chrono::system_clock::now();
    }
    const auto sinceBoot = std::chrono::milliseconds(ticks * 1000 / static_cast<std::uint64_t>(perSecond));
    return std::chrono::system_clock::time_point(std::chrono::seconds(*boot)) + sinceBoot;
}

}  // namespace

std::vector<RunningPppd> FindMarkedPppds() {
    std::vector<RunningPppd> found;
    // With the error code, a failing walk ends the loop instead of throwing, and what was found so
    // far is returned.
    std::error_code error;
    for (std::filesystem::directory_iterator entries("/proc", error), end; !error && entries != end;
         entries.increment(error)) {
        const std::optional<pid_t> pid = ProcessId(entries->path().filename().string());
        if (!pid || *pid == getpid()) {
            continue;
        }
        const std::string commandLine = ReadProcFile(entries->path() / "cmdline");
        if (!HasMark(commandLine, kPppdMark) ||
            RealUserId(ReadProcFile(entries->path() / "status")) != getuid()) {
            continue;
        }
        const std::string stat = ReadProcFile(entries->path() / "stat");
        const std::optional<std::uint64_t> ticks = StartTicks(stat);
        // A zombie has already ended and only waits to be reaped.
        if (!ticks || ProcessState(stat) == 'Z') {
            continue;
        }
        found.push_back({*pid, EntryOf(commandLine), *ticks, StartOf(*ticks)});
    }
    return found;
}

bool IsStillRunning(pid_t pid, std::uint64_t startTicks) {
    const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    return StartTicks(stat) == startTicks && ProcessState(stat) != 'Z' && !stat.empty();
}

}  // namespace tovisk::ras::detail
