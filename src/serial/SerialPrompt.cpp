// The link's one two-step exchange: a command the modem answers with a "> " prompt, and the rest
// written on it (a message's PDU ended by Ctrl-Z).
#include <mutex>

#include "base/Log.h"
#include "serial/Serial.h"
#include "win32/Text.h"

namespace {

// What cancels the exchange instead of completing it.
constexpr char kEscape[] = "\x1B";

}  // namespace

bool CSerial::PromptReceived() {
    std::lock_guard guard(m_queueLock);
    if (!m_awaitingPrompt) {
        return false;
    }
    m_awaitingPrompt = false;
    SetEvent(m_hPromptEvent);
    return true;
}

void CSerial::SendAfterPrompt(CThreadIo& io, SendTurn& turn) {
    const HANDLE waitSet[] = {m_hPromptEvent, m_hWriterStop};
    DWORD promptWaitMs = 0;
    {
        std::lock_guard guard(m_queueLock);
        promptWaitMs = m_answerWaits.promptMs;
    }
    const DWORD woken = WaitForMultipleObjects(2, waitSet, FALSE, promptWaitMs);
    bool answered = false;
    {
        std::lock_guard guard(m_queueLock);
        answered = m_completions != turn.completions;
        m_awaitingPrompt = false;
        ResetEvent(m_hPromptEvent);
    }
    if (woken == WAIT_OBJECT_0 + 1 || answered) {
        return;  // stopping, or the modem refused the command without a prompt
    }
    if (woken == WAIT_OBJECT_0) {
        WriteCommand(io, turn.afterPrompt);
    } else {
        // The modem may still be waiting for text: ESC ends that, and its answer completes the command.
        WriteCommand(io, kEscape);
        CLog::Instance()->Write(L"Warning : No prompt from the modem to " +
                                tovisk::win32::FromUtf8(turn.command.substr(0, turn.command.find('\r'))) +
                                L"\n");
    }
    // The answer to a message sent comes once the network has taken it.
    turn.writtenAt = GetTickCount();
}
