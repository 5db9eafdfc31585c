// What one line of pppd's output tells about a dial. pppd under nodetach writes its log lines to
// its standard output, and the connect script (chat) writes there too; option errors come on
// standard error prefixed "pppd: ". Pure: no I/O, any text is accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ras/Ras.h"

namespace tovisk::ras {

struct PppdEvent {
    // The progress state the line shows.
    std::optional<RASCONNSTATE> progress;
    // The error code of a failure the line explains; 0 when it explains none.
    DWORD failure = 0;
    // The link's network interface, when the line names one that is a plain interface name.
    std::string interfaceName;

    bool operator==(const PppdEvent&) const = default;
};

PppdEvent ParsePppdLine(std::string_view line);

}  // namespace tovisk::ras
