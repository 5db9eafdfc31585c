// For implementers inside the layer: the thread object behind a CreateThread handle.
#pragma once

#include <memory>

#include "win32/detail/ThreadState.h"
#include "win32/detail/Waitable.h"

namespace tovisk::win32::detail {

// Signalled once the thread's start routine has returned or unwound and its windows are gone.
class Thread : public Waitable {
public:
    explicit Thread(std::shared_ptr<ThreadState> state) : m_state(std::move(state)) {}

    const std::shared_ptr<ThreadState>& State() const { return m_state; }

    // All under the kernel lock.
    bool IsSignalled() const override { return m_ended; }
    DWORD ExitCode() const { return m_ended ? m_exitCode : STILL_ACTIVE; }
    // Marks the thread terminated and wakes whatever blocking call it is in.
    void Terminate(DWORD exitCode);
    // A terminated thread keeps the code given to TerminateThread, however it came to end.
    void End(DWORD returnedCode);

private:
    const std::shared_ptr<ThreadState> m_state;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

}  // namespace tovisk::win32::detail
