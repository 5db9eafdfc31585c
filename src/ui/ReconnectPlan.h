// When to dial again after a link that dropped: waits of 5, 10, 30 and 60 s, then every 60 s, for
// as many tries as the user allows (0: until the user disconnects). Pure: the window feeds it the
// ends of links and the seconds of its clock, and dials when it says so.
#pragma once

#include "win32/Types.h"

class CReconnectPlan {
public:
    // tries 0: no cap.
    explicit CReconnectPlan(int tries = 0) : m_tries(tries) {}

    // Failures that another try cannot mend: the login refused, options pppd refused, and the like.
    static bool IsFinal(DWORD error);

    void SetTries(int tries) { m_tries = tries; }
    // A link that came up: a later drop starts the waits from the first again.
    void Connected() { m_attempts = 0; }
    // A drop, or a try that failed: the wait before the next try in seconds, 0 when the tries are
    // spent or the failure is final (the plan then stops).
    unsigned Failed(DWORD error);
    // One second passed; true when the wait is over and the next try is due.
    bool Tick();
    void Stop() {
        m_remaining = 0;
        m_waiting = false;
    }

    bool IsWaiting() const { return m_waiting; }
    unsigned Remaining() const { return m_remaining; }
    int Attempts() const { return m_attempts; }

private:
    int m_tries;
    int m_attempts = 0;
    unsigned m_remaining = 0;
    bool m_waiting = false;
};
