// SIGINT and SIGTERM as stop requests. Setting an event or posting a message takes locks, which a
// signal handler must not, so the program has no handler: the two signals are blocked in every
// thread and read from a descriptor (a signalfd) by a thread of the program, which makes the stop
// request (base/StopRequest.h) there.
#pragma once

// Blocks the two signals in the calling thread, and so in every thread it starts afterwards, and
// starts the reading thread; the program calls it before it starts any other thread, since a thread
// that does not block them would be killed by them. False, with the signals left as they were,
// when the descriptors or the thread cannot be made.
bool StartStopSignalWatch();

// Ends the reading thread; the program calls it before it exits. The signals stay blocked: one
// that comes later finds the program stopping already and changes nothing.
void EndStopSignalWatch();
