// The I/O event and OVERLAPPED record of one of the link's worker threads.
#pragma once

#include "win32/Comm.h"

class CThreadIo {
public:
    explicit CThreadIo(HANDLE port);
    // Cancels the thread's request still outstanding before the event goes, also when the thread is
    // unwound by TerminateThread: the port never ends a request into a record or a buffer whose
    // stack frame has gone.
    ~CThreadIo();
    CThreadIo(const CThreadIo&) = delete;
    CThreadIo& operator=(const CThreadIo&) = delete;

    // Null when the event could not be created.
    HANDLE Event() const { return m_event; }
    // The record, cleared for a new request.
    OVERLAPPED* Begin();
    // Ends the thread's outstanding request; the record and the buffer are free again on return.
    void Cancel();

private:
    HANDLE m_port;
    HANDLE m_event;
    OVERLAPPED m_overlapped{};
};
