// The link's command queue: one command in flight, released by the parser's completion signal.
#include "serial/Serial.h"

#include <mutex>

CSerial::CSerial()
    : m_hReaderStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hWriterStop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_hSendEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    ResetEvent(m_hReaderStop);
    ResetEvent(m_hWriterStop);
    ResetEvent(m_hSendEvent);
}

CSerial::~CSerial() = default;

void CSerial::QueueCommand(const std::string& command) {
    std::lock_guard guard(m_queueLock);
    m_commandQueue.push_back(command);
    // Behind a command in flight the new one waits for that command's completion to release it.
    if (m_commandQueue.size() == 1) {
        SetEvent(m_hSendEvent);
    }
}

void CSerial::CompleteCommand() {
    std::lock_guard guard(m_queueLock);
    if (m_commandQueue.empty()) {
        return;
    }
    m_commandQueue.pop_front();
    if (!m_commandQueue.empty()) {
        SetEvent(m_hSendEvent);
    }
}

bool CSerial::TakeSendTurn(std::string& head) {
    std::lock_guard guard(m_queueLock);
    // Reset before looking at the queue: a command queued or completed after this sets it again.
    ResetEvent(m_hSendEvent);
    if (m_commandQueue.empty()) {
        return false;
    }
    head = m_commandQueue.front();
    return true;
}
