// The pppd processes this program started and has not reaped, kept without locks so that a stop
// that cannot wait for the program's threads (one of them may hold any lock) can still hang them up.
#pragma once

#include <sys/types.h>

namespace tovisk::ras::detail {

void NoteStartedPppd(pid_t pid);
// Before the child is reaped, so that no signal can reach a process id the system hands out again.
void NoteEndingPppd(pid_t pid);

}  // namespace tovisk::ras::detail
