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
class CThreadIo;
struct SerialProbe;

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
    // The queue protocol's tests play the writer's part through it, without a port.
    friend struct SerialProbe;

    enum class ReadOutcome { Data, Failed, Stop };

    static DWORD ReaderThread(LPVOID parameter);
    static DWORD WriterThread(LPVOID parameter);
    void Configure();
    // The writer's wake-up: resets m_hSendEvent and copies the head command, both under the lock;
    // false when the queue is empty.
    bool TakeSendTurn(std::string& head);
    ReadOutcome ReadChunk(CThreadIo& io, char* buffer, DWORD size, DWORD& count);
    // True when the write completed, so that the writer pauses before the next one.
    bool WriteCommand(CThreadIo& io, const std::string& command);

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
