// The profile writer's run on a thread of its own, so that the dialog stays live while polkit asks
// for the administrator's password. The window is told by a posted message when the run has ended.
#pragma once

#include <string>
#include <vector>

#include "profiles/HelperProcess.h"
#include "win32/CriticalSection.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace tovisk::profiles {

// polkit's agent gives up on its own well before this.
inline constexpr int kWriterTimeoutMs = 5 * 60 * 1000;

class CProfileWriter {
public:
    CProfileWriter() = default;
    ~CProfileWriter();
    CProfileWriter(const CProfileWriter&) = delete;
    CProfileWriter& operator=(const CProfileWriter&) = delete;

    // Starts a run; `window` gets `message` once it has ended. False when a run is under way or no
    // thread could start.
    bool Start(std::vector<std::string> command, std::string request, HWND window, UINT message);
    // Ends a run under way (its child is ended) and waits for its thread.
    void Stop();
    // The last run's outcome, once its message has come.
    HelperOutcome Outcome() const;

private:
    static DWORD Thread(LPVOID parameter);

    mutable CCriticalSection m_lock;
    std::vector<std::string> m_command;
    std::string m_request;
    HWND m_window = nullptr;
    UINT m_message = 0;
    HelperOutcome m_outcome;
    HANDLE m_thread = nullptr;
    int m_stop[2] = {-1, -1};  // written to end the run
};

}  // namespace tovisk::profiles
