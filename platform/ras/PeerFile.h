// What the program must know of a peer file before it runs pppd on it. The words are read as pppd
// reads an options file: separated by blanks, "..." and '...' quoting, backslash escapes, '#' to
// the end of the line where a word would start. Pure: no I/O, any text is accepted.
#pragma once

#include <string>
#include <string_view>

namespace tovisk::ras {

struct PeerFacts {
    // "plugin passwordfd.so" (by any path): pppd then takes "passwordfd N" from our command line.
    bool loadsPasswordFd = false;
    // The 1-based line of a "demand" word; 0 when there is none.
    int demandLine = 0;
    bool setsEchoInterval = false;
    bool setsEchoFailure = false;
    // The first word naming a /dev path: the device pppd opens; empty when there is none.
    std::string device = {};

    bool operator==(const PeerFacts&) const = default;
};

PeerFacts ReadPeerFacts(std::string_view text);

}  // namespace tovisk::ras
