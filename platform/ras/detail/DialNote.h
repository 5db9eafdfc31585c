// For implementers inside the layer: what RasDialW has to add to its result in words.
#pragma once

#include <string>

namespace tovisk::ras::detail {

// Set by every dial on this thread: the file (and line) to mend when it is refused, the port used
// in place of the peer file's when it went ahead on another; empty when there is nothing to add.
void SetDialNote(const std::string& note);

}  // namespace tovisk::ras::detail
