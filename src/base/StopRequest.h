// The program's stop request: one process-wide event that is set once the program is asked to
// stop (SIGINT or SIGTERM through the signal watch, or the program itself), and one callback that
// tells the front of the program. Long waits that should end early on a stop wait on the event.
#pragma once

#include <functional>

#include "win32/Kernel.h"

// Manual-reset; set from the first stop request on and never reset or closed.
HANDLE StopEvent();
bool IsStopRequested();

// Sets the stop event, then, on the first request only, calls the stop callback on this thread.
void RequestStop();

// The callback a stop request calls (the windowed program posts a close request to its main window
// from it). Called at once, on this thread, when a stop was requested before. An empty function
// removes it. On return no call of the callback it replaces is under way.
void SetStopCallback(std::function<void()> callback);

// For tests: back to no stop requested and no callback.
void ResetStopRequest();
