// Ending a worker thread.
#include "serial/StopThread.h"

// Only a time-out leads to termination; a failed wait ends nothing.
void WaitForThreadOrTerminate(HANDLE thread) {
    if (WaitForSingleObject(thread, kThreadStopWaitMs) == WAIT_TIMEOUT) {
        TerminateThread(thread, kTerminatedExitCode);
    }
}
