// Carries out a checked request on the files: every target is checked before the first write, each
// file is written whole (a temporary file in the same folder, then a rename), and no symbolic link
// is followed or replaced where the helper writes.
#pragma once

#include <string>

#include "Request.h"

namespace tovisk::peerwriter {

// `root` is prefixed to every path the helper touches: empty for the installed helper, a test
// folder for the test build.
struct WriterPaths {
    std::string root;
};

// What was done, in words, or why nothing (or, after a failed write, not everything) was done.
struct WriteOutcome {
    bool ok = false;
    std::string message;
};

WriteOutcome Carry(const Request& request, const WriterPaths& paths);

}  // namespace tovisk::peerwriter
