// SIGINT and SIGTERM as stop requests. Setting an event or posting a message takes locks, which a
// signal handler must not, so the handler only writes a byte to a pipe; a thread of the program
// reads it and makes the stop request (app/StopRequest.h) there.
#pragma once

// Installs the handlers and starts the reading thread; false, with the signals left as they were,
// when the pipe or the thread cannot be made.
bool StartStopSignalWatch();

// Ends the reading thread; the program calls it before it exits. The handlers stay: a signal that
// comes later finds the program stopping already and changes nothing.
void EndStopSignalWatch();
