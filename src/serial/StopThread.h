// The end of a worker thread whose stop event has been set.
#pragma once

#include "win32/Kernel.h"

// How long a worker has to honour its stop event, and the exit code it is terminated with after.
inline constexpr DWORD kThreadStopWaitMs = 3000;
inline constexpr DWORD kTerminatedExitCode = static_cast<DWORD>(-1000);

// Waits for the thread to end, terminating it when it has not within kThreadStopWaitMs. A null
// handle (a thread never started) makes both calls fail without effect.
void WaitForThreadOrTerminate(HANDLE thread);
