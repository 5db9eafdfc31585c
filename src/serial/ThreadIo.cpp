// The I/O event and record of a worker thread.
#include "serial/ThreadIo.h"

#include "win32/Kernel.h"

CThreadIo::CThreadIo(HANDLE port) : m_port(port), m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CThreadIo::~CThreadIo() {
    if (m_event != nullptr) {
        Cancel();
        CloseHandle(m_event);
    }
}

OVERLAPPED* CThreadIo::Begin() {
    m_overlapped = OVERLAPPED{};
    m_overlapped.hEvent = m_event;
    return &m_overlapped;
}

void CThreadIo::Cancel() {
    CancelIo(m_port);
}
