// For implementers inside the layer: the one thread that carries on writes whose writer may not be
// waiting for them.
#pragma once

#include <memory>

#include "win32/detail/IoSource.h"

namespace tovisk::win32::detail {

// A write that cannot finish when it is issued still has to reach the modem if its writer stops
// waiting for it (a writer that gave up after its time-out, a caller that reads the far end before
// it waits). One thread for the whole process watches the sources holding such writes, beside the
// waiters that carry them on too. It runs only while there are such writes, which is seldom: a tty
// takes a command at once unless its line is stuck. Called under the source's lock.
void CarryOnInBackground(const std::shared_ptr<IoSource>& source, IoDirection direction);

// A request handed over by CarryOnInBackground has ended: the thread looks again, and lets go of
// a source that has nothing left for it.
void NoteBackgroundRequestEnded();

}  // namespace tovisk::win32::detail
