// The link's reader and writer threads.
#include <optional>

#include "modem/Modem.h"
#include "modem/OwnerMessages.h"
#include "serial/SecretCommand.h"
#include "serial/Serial.h"
#include "serial/ThreadIo.h"

namespace {

// The most one read hands to the modem; ProcessData frames lines across reads.
constexpr DWORD kReadSize = 1024;
// A read that fails for another reason than a vanished device may fail again at once: the reader
// rests this long between failed reads, watching its stop event, so that it never spins.
constexpr DWORD kFailedReadPauseMs = 100;
// A write not done by then is given up.
constexpr DWORD kPendingWriteWaitMs = 500;
// However quickly the modem answers, two commands are written at least this far apart.
constexpr DWORD kPauseAfterWriteMs = 50;

}  // namespace

DWORD CSerial::ReaderThread(LPVOID parameter) {
    auto* self = static_cast<CSerial*>(parameter);
    // Declared before the I/O record, so that a read cancelled at the thread's end is cancelled
    // while its buffer still exists.
    char buffer[kReadSize];
    CThreadIo io(self->m_hPort);
    if (io.Event() == nullptr) {
        return static_cast<DWORD>(-1);
    }
    for (;;) {
        DWORD count = 0;
        switch (self->ReadChunk(io, buffer, sizeof buffer, count)) {
            case ReadOutcome::Data:
                self->m_pModem->OnDataReceived(buffer, count);
                break;
            case ReadOutcome::Failed:
                if (WaitForSingleObject(self->m_hReaderStop, kFailedReadPauseMs) != WAIT_TIMEOUT) {
                    return 0;
                }
                break;
            case ReadOutcome::Lost:
                self->ReportPortLost();
                // The device is gone for good, so there is nothing more to read: only the stop.
                WaitForSingleObject(self->m_hReaderStop, INFINITE);
                return 0;
            case ReadOutcome::Stop:
                return 0;
        }
    }
}

void CSerial::ReportPortLost() {
    const HWND owner = m_pModem->OwnerWindow();
    if (owner != nullptr) {
        PostMessageW(owner, WM_MODEM_REMOVED, 0, 0);
    }
}

CSerial::ReadOutcome CSerial::FailedRead() {
    return GetLastError() == ERROR_DEVICE_NOT_CONNECTED ? ReadOutcome::Lost : ReadOutcome::Failed;
}

CSerial::ReadOutcome CSerial::ReadChunk(CThreadIo& io, char* buffer, DWORD size, DWORD& count) {
    OVERLAPPED* overlapped = io.Begin();
    if (ReadFile(m_hPort, buffer, size, &count, overlapped)) {
        return ReadOutcome::Data;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        return FailedRead();
    }
    // No period: a time-out would only wait again, so a quiet port costs no wake-ups. The stop event
    // bounds the wait, and a vanished device ends the read.
    const HANDLE waitSet[] = {io.Event(), m_hReaderStop};
    const DWORD woken = WaitForMultipleObjects(2, waitSet, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0) {
        return GetOverlappedResult(m_hPort, overlapped, &count, FALSE) ? ReadOutcome::Data : FailedRead();
    }
    // The stop event, or a wait that can no longer succeed and would otherwise fail at once again
    // and again. The read still outstanding is cancelled as the thread ends.
    return ReadOutcome::Stop;
}

DWORD CSerial::WriterThread(LPVOID parameter) {
    auto* self = static_cast<CSerial*>(parameter);
    CThreadIo io(self->m_hPort);
    if (io.Event() == nullptr) {
        return 0;
    }
    const HANDLE waitSet[] = {self->m_hSendEvent, self->m_hWriterStop};
    // The command written last, while it may still be waiting for its final result.
    std::optional<SendTurn> inFlight;
    for (;;) {
        const DWORD waitMs = inFlight ? inFlight->WaitLeft(GetTickCount()) : INFINITE;
        const DWORD woken = WaitForMultipleObjects(2, waitSet, FALSE, waitMs);
        if (woken == WAIT_TIMEOUT) {
            self->GiveUp(*inFlight);
            inFlight.reset();
            continue;
        }
        // The stop event, or a failed wait, which ends the thread rather than spin, as with the reader.
        if (woken != WAIT_OBJECT_0) {
            return 0;
        }
        SendTurn turn;
        if (!self->TakeSendTurn(turn)) {
            continue;
        }
        // Counted from the write, whether or not the port took it: a write that failed draws no answer
        // either, and must not hold the queue for good.
        turn.writtenAt = GetTickCount();
        const bool written = self->WriteCommand(io, turn.command);
        // Kept only for the warning if no answer comes, which shows the command masked anyway.
        MaskSecret(turn.command);
        inFlight = std::move(turn);
        if (written) {
            Sleep(kPauseAfterWriteMs);
        }
    }
}

DWORD CSerial::SendTurn::WaitLeft(DWORD now) const {
    const DWORD waited = now - writtenAt;
    return waited >= answerWaitMs ? 0 : answerWaitMs - waited;
}

bool CSerial::WriteCommand(CThreadIo& io, const std::string& command) {
    OVERLAPPED* overlapped = io.Begin();
    DWORD written = 0;
    // The port copies the bytes when the write is issued, so the command goes out whole from its
    // own text, whatever its length.
    if (WriteFile(m_hPort, command.data(), static_cast<DWORD>(command.size()), &written, overlapped)) {
        return true;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        return false;
    }
    if (WaitForSingleObject(io.Event(), kPendingWriteWaitMs) == WAIT_OBJECT_0) {
        return GetOverlappedResult(m_hPort, overlapped, &written, FALSE) != FALSE;
    }
    // Given up and not re-sent. Cancelled here, so that the record is free for the next write and no
    // late completion lands in it.
    io.Cancel();
    return false;
}
