// What /proc tells of a running pppd: whether this program started it (its `ipparam` mark), whose
// it is, which entry it dials and when it started. Pure: the texts of /proc/PID/cmdline, status
// and stat, and /proc/stat; any text is accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovisk::ras {

// The arguments (cmdline: NUL-separated) hold "ipparam" followed by `mark`.
bool HasMark(std::string_view commandLine, std::string_view mark);
// The entry of "call NAME", or the file name of "file PATH"; empty when there is neither.
std::string EntryOf(std::string_view commandLine);
// The real user id of the Uid: line of /proc/PID/status.
std::optional<std::uint32_t> RealUserId(std::string_view status);
// The start time in clock ticks since boot: field 22 of /proc/PID/stat (counted after the command
// name, which may hold blanks and parentheses).
std::optional<std::uint64_t> StartTicks(std::string_view stat);
// The process's state letter of /proc/PID/stat ('Z' for one that has ended).
char ProcessState(std::string_view stat);
// The boot time in seconds since 1970 from the btime line of /proc/stat.
std::optional<std::uint64_t> BootTime(std::string_view procStat);

}  // namespace tovisk::ras
