// The link to a modem's control port: a reader thread that hands every chunk read to the modem,
// a writer thread, and a stop-and-wait queue that sends one command at a time, each only after
// the modem's parser has reported the final result of the one before, or after the command has
// waited too long for it.
#pragma once

#include <deque>
#include <string>

#include "serial/UnansweredCommand.h"
#include "win32/Comm.h"
#include "win32/CriticalSection.h"
#include "win32/Kernel.h"

class CModem;
class CThreadIo;
struct SerialProbe;

class CSerial {
public:
    CSerial();
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // 0 on failure, with the thread's last error saying why.
    int Open(std::wstring portName);
    void Close();

    void QueueCommand(const std::string& command);
    // A command that the modem answers with a "> " prompt before it takes the rest (AT+CMGS and
    // its PDU ended by Ctrl-Z): `afterPrompt` is written on the prompt, within a bound of its own.
    void QueuePromptedCommand(const std::string& command, const std::string& afterPrompt);
    // The modem's prompt has come; true when the command in flight was waiting for it.
    bool PromptReceived();
    // The command in flight has had its final result: it leaves the queue and is returned, so that
    // the parser knows what was answered, with a secret argument masked (SecretCommand.h). Empty,
    // and nothing changed, when nothing was queued.
    std::string CompleteCommand();
    // Whether `command` is waiting in the queue or in flight.
    bool IsQueued(const std::string& command) const;
    // Applies to commands written from now on.
    void SetAnswerWaits(const AnswerWaits& waits);

    CModem* m_pModem = nullptr;

private:
    // The queue protocol's tests play the writer's part through it, without a port.
    friend struct SerialProbe;

    // Lost: the device has gone (unplugged), and every later read would fail the same way.
    enum class ReadOutcome { Data, Failed, Lost, Stop };

    // The head command as the writer takes it, and how long it may wait for its final result.
    struct QueuedCommand {
        std::string text;
        std::string afterPrompt;  // empty: no prompt exchange
    };

    struct SendTurn {
        std::string command;
        std::string afterPrompt;
        // Completions before this turn: the command is still in flight while none has come since.
        unsigned completions = 0;
        DWORD answerWaitMs = 0;
        DWORD writtenAt = 0;  // tick count

        // What is left of the wait for its final result at tick count `now`.
        DWORD WaitLeft(DWORD now) const;
    };

    static DWORD ReaderThread(LPVOID parameter);
    static DWORD WriterThread(LPVOID parameter);
    void Configure();
    // The writer's wake-up: resets m_hSendEvent and copies the head command, both under the lock;
    // false when the queue is empty.
    bool TakeSendTurn(SendTurn& turn);
    // The turn's command has had no final result in its time: it leaves the queue as if completed,
    // and the warning is logged. Nothing happens when it has been completed meanwhile.
    void GiveUp(const SendTurn& turn);
    // With m_queueLock held and the queue not empty: the head goes, and the next may be sent. The
    // head is returned, its secret masked.
    std::string RemoveHead();
    ReadOutcome ReadChunk(CThreadIo& io, char* buffer, DWORD size, DWORD& count);
    // The outcome of the read that has just failed, by the thread's last error.
    static ReadOutcome FailedRead();
    // Tells the modem's owner window, once per link, that the port's device has gone.
    void ReportPortLost();
    // True when the write completed, so that the writer pauses before the next one.
    bool WriteCommand(CThreadIo& io, const std::string& command);
    // The second half of a prompt exchange, once the command itself is written: waits for the prompt
    // and writes the rest, or cancels with ESC when none comes in time. The answer wait starts anew.
    void SendAfterPrompt(CThreadIo& io, SendTurn& turn);

    HANDLE m_hPort = nullptr;
    HANDLE m_hReaderThread = nullptr;
    HANDLE m_hWriterThread = nullptr;
    mutable CCriticalSection m_queueLock;
    DCB m_dcb{};
    HANDLE m_hReaderStop = nullptr;
    HANDLE m_hWriterStop = nullptr;
    HANDLE m_hSendEvent = nullptr;
    // Set when the prompt the writer waits for has come, or its command has been answered without one.
    HANDLE m_hPromptEvent = nullptr;
    COMMTIMEOUTS m_timeouts{};
    // A secret command is masked as it leaves, as is the writer's copy once written, so that the
    // secret stays no longer than until its answer.
    std::deque<QueuedCommand> m_commandQueue;
    // Under m_queueLock, as the queue.
    unsigned m_completions = 0;
    bool m_awaitingPrompt = false;
    AnswerWaits m_answerWaits;
};
