// For implementers inside the layer: starting pppd so that it outlives us and gets the password
// only through a pipe, and the unique file descriptor of its output.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "win32/Types.h"
#include "win32/UniqueFd.h"

namespace tovisk::ras::detail {

using win32::UniqueFd;

struct PppdChild {
    pid_t pid = -1;
    // pppd's standard output and standard error together; non-blocking.
    UniqueFd output;
};

// Runs arguments[0] with `arguments` (no shell) in a session of its own, in the root folder, with
// standard input from /dev/null, and `password` readable to its end on `passwordFd`. 0, or
// ERROR_PPPD_NOT_STARTED.
DWORD SpawnPppd(const std::vector<std::string>& arguments, std::string_view password, int passwordFd,
                PppdChild& child);

}  // namespace tovisk::ras::detail
