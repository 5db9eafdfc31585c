// For implementers inside the layer: overlapped requests that the thread waiting for them carries on.
//
// There is no I/O thread. A request that cannot finish when it is issued attaches its object (a
// port) to the event it will signal; every thread that waits on that event also watches the
// object's descriptor in the same poll() and, when it is ready or a time-out of the request is due,
// lets the object make progress. The thread that waits for the data is thus the one that reads it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

namespace tovisk::win32::detail {

enum class IoDirection { Read, Write };

// What a waiting thread watches on behalf of a source: a descriptor and its poll() events, and
// when the source has something to end even if the descriptor stays quiet.
struct IoWatch {
    int fd = -1;
    short events = 0;
    std::optional<std::chrono::steady_clock::time_point> due;
};

// Called without the kernel lock; the source takes its own lock, then the kernel lock to signal.
class IoSource {
public:
    virtual ~IoSource() = default;

    // What to watch for the requests going `direction`; no descriptor when none is waiting.
    virtual IoWatch Watch(IoDirection direction) = 0;
    // Carries those requests on, given what poll() reported for the descriptor (0 for a time-out).
    virtual void Drive(IoDirection direction, short revents) = 0;
};

// A source a waiting thread is to carry on, with the direction of the requests concerned.
struct ActiveIo {
    std::shared_ptr<IoSource> source;
    IoDirection direction;
};

}  // namespace tovisk::win32::detail
