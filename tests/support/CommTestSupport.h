// Helpers for the serial port tests: opening a port, a request record with its event, reading to a
// request's end, and a port open on a fresh pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/PtyPair.h"
#include "win32/Comm.h"
#include "win32/Kernel.h"

namespace tovisk::win32::testing {

inline HANDLE OpenPort(const std::wstring& name) {
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
}

inline void SetReadTimeouts(HANDLE port, DWORD interval, DWORD constant = 0) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = interval;
    timeouts.ReadTotalTimeoutConstant = constant;
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
}

// An OVERLAPPED record with its own manual-reset event.
struct Request {
    Request() { overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Request() { CloseHandle(overlapped.hEvent); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    OVERLAPPED overlapped{};
};

struct Outcome {
    BOOL ok;
    DWORD error;
    DWORD count;
};

// Issues a read and waits for its end, however it ends.
inline Outcome ReadToEnd(HANDLE port, char* buffer, DWORD size) {
    Request request;
    DWORD count = 0;
    if (ReadFile(port, buffer, size, &count, &request.overlapped)) {
        return {TRUE, ERROR_SUCCESS, count};
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        return {FALSE, GetLastError(), 0};
    }
    const BOOL ok = GetOverlappedResult(port, &request.overlapped, &count, TRUE);
    return {ok, ok ? ERROR_SUCCESS : GetLastError(), count};
}

class CommPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_pty.SlaveName().empty());
        m_port = OpenPort(m_pty.SlaveName());
        ASSERT_NE(m_port, INVALID_HANDLE_VALUE) << GetLastError();
        SetReadTimeouts(m_port, 1);
    }
    void TearDown() override { CloseHandle(m_port); }

    PtyPair m_pty;
    HANDLE m_port = INVALID_HANDLE_VALUE;
};

}  // namespace tovisk::win32::testing
