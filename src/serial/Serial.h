// The link to a modem's control port: a reader thread that hands every chunk read to the modem,
// a writer thread, and a stop-and-wait queue that sends one command at a time, each only after
// the modem's parser has reported the final result of the one before.
#pragma once

#include <deque>
#include <string>

#include "win32/CriticalSection.h"
#include "win32/comm.h"
#include "win32/kernel.h"

class CModem;

class CSerial {
public:
    CSerial();
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    int Open(std::wstring portName);
    void Close();

    void QueueCommand(const std::string& command);
    void CompleteCommand();

    CModem* m_pModem = nullptr;

private:
    static DWORD ReaderThread(LPVOID parameter);
    static DWORD WriterThread(LPVOID parameter);

    HANDLE m_hPort = nullptr;
    HANDLE m_hReaderThread = nullptr;
    HANDLE m_hWriterThread = nullptr;
    CCriticalSection m_queueLock;
    DCB m_dcb{};
    HANDLE m_hReaderStop = nullptr;
    HANDLE m_hWriterStop = nullptr;
    HANDLE m_hSendEvent = nullptr;
    COMMTIMEOUTS m_timeouts{};
    std::deque<std::string> m_commandQueue;
};
