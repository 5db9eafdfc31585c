// The link's command queue: one command in flight, released by the parser's completion signal.
#include "serial/Serial.h"

#include <algorithm>
#include <mutex>

#include "base/Log.h"
#include "serial/SecretCommand.h"

CSerial::CSerial()
    : m_hReaderStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hWriterStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hSendEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hPromptEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    ResetEvent(m_hReaderStop);
    ResetEvent(m_hWriterStop);
    ResetEvent(m_hSendEvent);
}

CSerial::~CSerial() {
    // Commands never sent, at the end of the program among them.
    for (QueuedCommand& command : m_commandQueue) {
        MaskSecret(command.text);
    }
}

void CSerial::QueueCommand(const std::string& command) {
    QueuePromptedCommand(command, std::string());
}

void CSerial::QueuePromptedCommand(const std::string& command, const std::string& afterPrompt) {
    std::lock_guard guard(m_queueLock);
    m_commandQueue.push_back({command, afterPrompt});
    // Behind a command in flight the new one waits for that command's completion to release it.
    if (m_commandQueue.size() == 1) {
        SetEvent(m_hSendEvent);
    }
}

std::string CSerial::CompleteCommand() {
    std::lock_guard guard(m_queueLock);
    return m_commandQueue.empty() ? std::string() : RemoveHead();
}

std::string CSerial::RemoveHead() {
    std::string head = std::move(m_commandQueue.front().text);
    m_commandQueue.pop_front();
    MaskSecret(head);
    ++m_completions;
    // Answered without its prompt (an error): the writer stops waiting for one.
    if (m_awaitingPrompt) {
        m_awaitingPrompt = false;
        SetEvent(m_hPromptEvent);
    }
    // The last one leaves the writer asleep.
    if (!m_commandQueue.empty()) {
        SetEvent(m_hSendEvent);
    }
    return head;
}

bool CSerial::IsQueued(const std::string& command) const {
    std::lock_guard guard(m_queueLock);
    return std::any_of(m_commandQueue.begin(), m_commandQueue.end(),
                       [&](const QueuedCommand& queued) { return queued.text == command; });
}

void CSerial::SetAnswerWaits(const AnswerWaits& waits) {
    std::lock_guard guard(m_queueLock);
    m_answerWaits = waits;
}

bool CSerial::TakeSendTurn(SendTurn& turn) {
    std::lock_guard guard(m_queueLock);
    // Reset before looking at the queue: a command queued or completed after this sets it again.
    ResetEvent(m_hSendEvent);
    if (m_commandQueue.empty()) {
        return false;
    }
    turn.command = m_commandQueue.front().text;
    turn.afterPrompt = m_commandQueue.front().afterPrompt;
    turn.completions = m_completions;
    // From before the write, so that however soon the prompt comes it is not missed.
    m_awaitingPrompt = !turn.afterPrompt.empty();
    ResetEvent(m_hPromptEvent);
    turn.answerWaitMs = AnswerWaitFor(turn.command, m_answerWaits);
    return true;
}

void CSerial::GiveUp(const SendTurn& turn) {
    {
        std::lock_guard guard(m_queueLock);
        if (m_completions != turn.completions || m_commandQueue.empty()) {
            return;
        }
        // The modem may still answer it. Its late final result then completes the command written
        // next, which moves the queue on one command early: the price of not waiting for good.
        RemoveHead();
    }
    // Outside the queue lock: no code holds the log's lock and this one at once.
    CLog::Instance()->Write(NoAnswerWarning(turn.command));
}
