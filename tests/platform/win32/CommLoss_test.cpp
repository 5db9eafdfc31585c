// A modem that vanishes (its pseudo-terminal's master closed, as a pulled-out stick): one error code
// of its own, the port failed for good, and nothing that was already read lost.
#include <gtest/gtest.h>

#include <string>

#include "support/CommTestSupport.h"

namespace {

using tovisk::win32::testing::CommPortTest;
using tovisk::win32::testing::Outcome;
using tovisk::win32::testing::ReadToEnd;
using tovisk::win32::testing::Request;
using tovisk::win32::testing::SetReadTimeouts;

// Every later request fails at once, not pending, with the same code.
void ExpectFailedForGood(HANDLE port) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        Request request;
        char buffer[16];
        DWORD count = 0;
        EXPECT_FALSE(ReadFile(port, buffer, sizeof buffer, &count, &request.overlapped));
        EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
        EXPECT_FALSE(WriteFile(port, "AT\r\n", 4, &count, &request.overlapped));
        EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    }
}

TEST_F(CommPortTest, APendingReadEndsWithDeviceNotConnectedWhenTheModemGoes) {
    Request request;
    char buffer[16];
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    m_pty.Unplug();
    EXPECT_FALSE(GetOverlappedResult(m_port, &request.overlapped, &count, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    ExpectFailedForGood(m_port);
}

TEST_F(CommPortTest, AReadIssuedAfterTheModemWentFindsItGone) {
    m_pty.Unplug();
    char buffer[16];
    const Outcome read = ReadToEnd(m_port, buffer, sizeof buffer);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, ERROR_DEVICE_NOT_CONNECTED);
    ExpectFailedForGood(m_port);
}

TEST_F(CommPortTest, BytesAReadHoldsWhenTheModemGoesAreDelivered) {
    // No interval: a read ends only when full, so the second holds its bytes until the line goes.
    SetReadTimeouts(m_port, 0);
    Request first;
    Request second;
    char head[2];
    char rest[16];
    DWORD count = 0;
    ReadFile(m_port, head, sizeof head, &count, &first.overlapped);
    ReadFile(m_port, rest, sizeof rest, &count, &second.overlapped);
    m_pty.Send("+CSQ: 17");
    // Carrying the first read to its end hands the second the bytes that follow, in the same pass.
    ASSERT_TRUE(GetOverlappedResult(m_port, &first.overlapped, &count, TRUE));
    EXPECT_EQ(std::string(head, count), "+C");
    m_pty.Unplug();
    ASSERT_TRUE(GetOverlappedResult(m_port, &second.overlapped, &count, TRUE));
    EXPECT_EQ(std::string(rest, count), "SQ: 17");
    ExpectFailedForGood(m_port);
}

}  // namespace
