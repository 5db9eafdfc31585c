// Serial ports: opening by name, exclusivity, settings, and overlapped I/O over a real pseudo-terminal.
#include "win32/Comm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/CommTestSupport.h"
#include "support/CpuTime.h"
#include "win32/Kernel.h"
#include "win32/detail/CommPath.h"

namespace {

using namespace std::chrono_literals;
using tovisk::win32::detail::CommDevicePath;
using tovisk::win32::testing::CommPortTest;
using tovisk::win32::testing::OpenPort;
using tovisk::win32::testing::Outcome;
using tovisk::win32::testing::ReadToEnd;
using tovisk::win32::testing::Request;
using tovisk::win32::testing::SetReadTimeouts;

// Drives the serial port calls against one end of a pseudo-terminal while the test plays the modem
// at the other. Name mapping comes first and needs no device, then opening, then settings and
// overlapped I/O on the fixture's open port m_port with m_pty as its far end. A request either
// completes at once or stays pending, and is then followed through its event or
// GetOverlappedResult; its buffer and record must live until it ends. The unplug tests accept
// either of the two codes here, since they ask only that the line is reported as gone.
bool IsLineGoneError(DWORD error) {
    return error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_GEN_FAILURE;
}

TEST(CommDevicePath, MapsPortNamesToDevices) {
    const struct {
        const wchar_t* name;
        const char* path;
    } rows[] = {
        {L"COM1", "/dev/ttyS0"},
        {L"COM5", "/dev/ttyS4"},
        {L"\\\\.\\COM12", "/dev/ttyS11"},
        {L"com3", "/dev/ttyS2"},
        {L"ttyUSB2", "/dev/ttyUSB2"},
        {L"\\\\.\\ttyUSB2", "/dev/ttyUSB2"},
        {L"\\\\.\\ttyACM0", "/dev/ttyACM0"},
        {L"/dev/pts/7", "/dev/pts/7"},
        {L"\\\\.\\/tmp/sim/modem", "/tmp/sim/modem"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CommDevicePath(row.name), std::optional<std::string>(row.path)) << row.name;
    }
}

TEST(CommDevicePath, RefusesNamesThatLeaveTheDeviceFolder) {
    // A slash is accepted only in a name that starts with one, so usb/tty0 is refused although
    // /dev/pts/7 is mapped above. Nothing after the prefix, a leading dot, a blank and a letter
    // outside ASCII are refused as well.
    for (const wchar_t* name : {L"", L"\\\\.\\", L"..", L"../etc/passwd", L"\\\\.\\..\\x", L"usb/tty0",
                                L".hidden", L"tty USB", L"tty\u00e9"}) {
        EXPECT_EQ(CommDevicePath(name), std::nullopt) << name;
    }
}

TEST(CommOpen, OpensAPseudoTerminalByPathWithOrWithoutThePrefix) {
    PtyPair pty;
    // Both names lead to the same device, and a port takes one opener at a time, so each round has
    // to close its handle before the next.
    for (const std::wstring& name : {pty.SlaveName(), L"\\\\.\\" + pty.SlaveName()}) {
        const HANDLE port = OpenPort(name);
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
        EXPECT_TRUE(CloseHandle(port));
    }
}

TEST(CommOpen, ASecondOpenerIsRefusedUntilTheFirstCloses) {
    PtyPair pty;
    const HANDLE first = OpenPort(pty.SlaveName());
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The second opener is in the same process, so a lock that holds only against other processes,
    // as POSIX record locks do, would not be enough.
    EXPECT_EQ(OpenPort(pty.SlaveName()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(first);
    const HANDLE again = OpenPort(pty.SlaveName());
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST(CommOpen, NamesThatAreNoPortAreNotFound) {
    const auto folder = std::filesystem::temp_directory_path() / ("comm_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "plain") << "not a tty\n";
    const std::wstring plain = (folder / "plain").wstring();
    // Four ways to be no port: no such device, a refused name, a device that is no terminal, and
    // an ordinary file. Callers see the same error for each.
    for (const std::wstring& name : {std::wstring(L"ttyNoSuchPort9"), std::wstring(L"../etc/passwd"),
                                     std::wstring(L"/dev/null"), plain}) {
        // Clears the code left by the round before, which would otherwise satisfy the check below
        // even if this open set none.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(OpenPort(name), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(CommPortTest, KeepsTheLineSettingsItWasGivenAndRefusesOthers) {
    DCB dcb{};
    // Starting from the port's own state gives the fields not set below values that the port
    // accepts.
    ASSERT_TRUE(GetCommState(m_port, &dcb));
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    // A terminal's settings have no place for this limit, so reading 1234 back shows that the port
    // keeps the record's fields itself.
    dcb.XonLim = 1234;
    ASSERT_TRUE(SetCommState(m_port, &dcb));

    // Each change is made to a fresh copy of the accepted state, so a refusal can only come from
    // the one field changed.
    const auto refused = [this](auto change) {
        DCB wrong{};
        EXPECT_TRUE(GetCommState(m_port, &wrong));
        change(wrong);
        EXPECT_FALSE(SetCommState(m_port, &wrong));
    };
    refused([](DCB& d) { d.BaudRate = 12345; });
    refused([](DCB& d) { d.ByteSize = 9; });
    refused([](DCB& d) { d.Parity = 4; });
    // Terminal settings know one or two stop bits, not one and a half.
    refused([](DCB& d) { d.StopBits = ONE5STOPBITS; });
    refused([](DCB& d) { d.DCBlength = 12; });

    // After five refusals the state must still be the one accepted before them: a refused record
    // leaves nothing half applied.
    DCB now{};
    ASSERT_TRUE(GetCommState(m_port, &now));
    EXPECT_EQ(now.BaudRate, 9600u);
    EXPECT_EQ(now.ByteSize, 8);
    EXPECT_EQ(now.Parity, NOPARITY);
    EXPECT_EQ(now.StopBits, ONESTOPBIT);
    EXPECT_EQ(now.XonLim, 1234);

    // A pty keeps speed and stop bits but is always 8 bits without parity, so only those two can show.
    dcb.BaudRate = 115200;
    dcb.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(m_port, &dcb));
    ASSERT_TRUE(GetCommState(m_port, &now));
    EXPECT_EQ(now.BaudRate, 115200u);
    EXPECT_EQ(now.StopBits, TWOSTOPBITS);
}

TEST_F(CommPortTest, RemembersItsTimeouts) {
    // Five different values, so that two fields swapped on the way in or out would show.
    COMMTIMEOUTS set{1, 2, 3, 4, 5};
    ASSERT_TRUE(SetCommTimeouts(m_port, &set));
    COMMTIMEOUTS got{};
    ASSERT_TRUE(GetCommTimeouts(m_port, &got));
    EXPECT_EQ(got.ReadIntervalTimeout, 1u);
    EXPECT_EQ(got.ReadTotalTimeoutMultiplier, 2u);
    EXPECT_EQ(got.ReadTotalTimeoutConstant, 3u);
    EXPECT_EQ(got.WriteTotalTimeoutMultiplier, 4u);
    EXPECT_EQ(got.WriteTotalTimeoutConstant, 5u);
    EXPECT_TRUE(SetupComm(m_port, 2048, 1024));
}

TEST_F(CommPortTest, AWriteOnAnIdleLineCompletesAtOnceAndReachesTheModem) {
    Request request;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(m_port, "ATZ\r\n", 5, &written, &request.overlapped));
    EXPECT_EQ(written, 5u);
    // The event is set even though the write finished inside the call, so a caller that waits on
    // it regardless does not hang.
    EXPECT_EQ(WaitForSingleObject(request.overlapped.hEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(m_pty.Receive(5), "ATZ\r\n");
}

TEST_F(CommPortTest, APendingReadCompletesWhenTheModemAnswersAndSignalsItsEvent) {
    Request request;
    char buffer[64];
    DWORD count = 99;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    // Asked not to wait, the call reports an unfinished request as an error of its own, which
    // callers must tell apart from a failed read.
    EXPECT_FALSE(GetOverlappedResult(m_port, &request.overlapped, &count, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    EXPECT_EQ(WaitForSingleObject(request.overlapped.hEvent, 50), WAIT_TIMEOUT);

    m_pty.Send("\r\nOK\r\n");
    // Waiting on the event alone must be enough to bring the bytes in: no call names the port
    // between the sending and the end of this wait.
    ASSERT_EQ(WaitForSingleObject(request.overlapped.hEvent, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetOverlappedResult(m_port, &request.overlapped, &count, FALSE));
    EXPECT_EQ(std::string(buffer, count), "\r\nOK\r\n");
}

TEST_F(CommPortTest, GetOverlappedResultCanWaitForTheEnd) {
    Request request;
    char buffer[16];
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    // The delay makes it likely that the main thread is already waiting when the answer comes. The
    // test passes in either order.
    std::thread modem([this] {
        std::this_thread::sleep_for(30ms);
        m_pty.Send("OK\r\n");
    });
    EXPECT_TRUE(GetOverlappedResult(m_port, &request.overlapped, &count, TRUE));
    EXPECT_EQ(std::string(buffer, count), "OK\r\n");
    modem.join();
}

TEST_F(CommPortTest, AReadEndsWhenTheLineFallsQuiet) {
    // The read waits for its first bytes; the rest of the line is sent only once it has ended, so
    // the line stays quiet after the first part however the threads are scheduled.
    Request request;
    char buffer[64];
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    m_pty.Send("+CSQ:");
    // These five bytes hold no line end and do not fill the buffer, so only the quiet after them
    // can end the read.
    ASSERT_TRUE(GetOverlappedResult(m_port, &request.overlapped, &count, TRUE));
    EXPECT_EQ(std::string(buffer, count), "+CSQ:");
    m_pty.Send(" 17,99\r\n");
    const Outcome second = ReadToEnd(m_port, buffer, sizeof buffer);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(std::string(buffer, second.count), " 17,99\r\n");
}

TEST_F(CommPortTest, AReadEndsWhenItsBufferIsFull) {
    m_pty.Send("ABCDEFGH");
    char buffer[5];
    // Five of the eight bytes fill the buffer and end the first read at once. The other three must
    // stay for the second, which ends short of its size when the line falls quiet.
    const Outcome first = ReadToEnd(m_port, buffer, 5);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(std::string(buffer, first.count), "ABCDE");
    const Outcome second = ReadToEnd(m_port, buffer, 5);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(std::string(buffer, second.count), "FGH");
}

TEST_F(CommPortTest, TotalTimeoutsEndAReadWithWhatHasArrived) {
    char buffer[8];
    // This largest interval, with no total timeout, makes a read return at once with what is
    // there. Nothing is there, and that is a success with a count of zero, not an error.
    SetReadTimeouts(m_port, 0xFFFFFFFFu);
    const Outcome atOnce = ReadToEnd(m_port, buffer, sizeof buffer);
    EXPECT_TRUE(atOnce.ok);
    EXPECT_EQ(atOnce.count, 0u);

    // With the interval switched off, the total of 60 ms is the only limit, and running into it is
    // again a success with no bytes.
    SetReadTimeouts(m_port, 0, 60);
    // Taken before the read is issued, so the time measured cannot come out shorter than the
    // read's own wait. Only a lower bound is checked, because a busy machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    const Outcome timed = ReadToEnd(m_port, buffer, sizeof buffer);
    EXPECT_TRUE(timed.ok);
    EXPECT_EQ(timed.count, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
}

TEST_F(CommPortTest, CancelIoEndsOnlyTheCallersRequests) {
    char mine[16];
    char theirs[16];
    Request myRead;
    Request theirRead;
    DWORD count = 0;
    // A request belongs to the thread that issued it, so this read has to come from another one.
    // It stays pending after that thread has ended, which the checks below rely on.
    std::thread other(
        [&] { EXPECT_FALSE(ReadFile(m_port, theirs, sizeof theirs, &count, &theirRead.overlapped)); });
    other.join();
    ASSERT_FALSE(ReadFile(m_port, mine, sizeof mine, &count, &myRead.overlapped));
    ASSERT_TRUE(CancelIo(m_port));

    // A wait of zero: the event must be set by the time CancelIo returns, not some time later.
    ASSERT_EQ(WaitForSingleObject(myRead.overlapped.hEvent, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(GetOverlappedResult(m_port, &myRead.overlapped, &count, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    // Incomplete rather than aborted shows that the cancel left the other thread's read alone, and
    // the answer sent below still reaches it.
    EXPECT_FALSE(GetOverlappedResult(m_port, &theirRead.overlapped, &count, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);

    m_pty.Send("OK\r\n");
    ASSERT_TRUE(GetOverlappedResult(m_port, &theirRead.overlapped, &count, TRUE));
    EXPECT_EQ(std::string(theirs, count), "OK\r\n");
}

TEST_F(CommPortTest, ClosingThePortAbortsItsPendingRequests) {
    Request request;
    char buffer[16];
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    ASSERT_TRUE(CloseHandle(m_port));
    ASSERT_EQ(WaitForSingleObject(request.overlapped.hEvent, 2000), WAIT_OBJECT_0);
    // The outcome of the aborted read can still be fetched with the closed handle, while a new
    // read on that handle is refused as invalid.
    EXPECT_FALSE(GetOverlappedResult(m_port, &request.overlapped, &count, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    EXPECT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The handle is closed, so the fixture's member must not go on naming it.
    m_port = INVALID_HANDLE_VALUE;
}

TEST_F(CommPortTest, AWriteKeepsItsOwnCopyOfTheBytes) {
    // More than a pty holds, so the write stays pending until the modem side reads.
    std::vector<char> bytes(256 * 1024);
    // A running alphabet instead of a single letter makes a lost or misplaced piece show up in the
    // comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('A' + i % 26);
    }
    // Copied now, because the source is overwritten further down.
    const std::string expected(bytes.begin(), bytes.end());
    Request request;
    DWORD written = 0;
    ASSERT_FALSE(
        WriteFile(m_port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &request.overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    // Most of the bytes are still waiting to go out. If the write took them from the caller's
    // buffer, the modem would receive x from here on.
    std::fill(bytes.begin(), bytes.end(), 'x');

    EXPECT_EQ(m_pty.Receive(expected.size()), expected);
    ASSERT_TRUE(GetOverlappedResult(m_port, &request.overlapped, &written, TRUE));
    EXPECT_EQ(written, expected.size());
}

TEST_F(CommPortTest, AnUnpluggedModemFailsReadsInsteadOfHanging) {
    Request request;
    char buffer[16];
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    m_pty.Unplug();
    // The bound of two seconds turns a read that never ends into a failed test instead of a stuck
    // one.
    ASSERT_EQ(WaitForSingleObject(request.overlapped.hEvent, 2000), WAIT_OBJECT_0);
    EXPECT_FALSE(GetOverlappedResult(m_port, &request.overlapped, &count, FALSE));
    EXPECT_TRUE(IsLineGoneError(GetLastError())) << GetLastError();

    const Outcome next = ReadToEnd(m_port, buffer, sizeof buffer);
    EXPECT_FALSE(next.ok);
    EXPECT_TRUE(IsLineGoneError(next.error)) << next.error;
    DWORD written = 0;
    // The record can be used again because the read it served has ended.
    EXPECT_FALSE(WriteFile(m_port, "AT\r\n", 4, &written, &request.overlapped));
    EXPECT_TRUE(IsLineGoneError(GetLastError())) << GetLastError();
}

TEST_F(CommPortTest, ADeadLineCostsNoProcessorTime) {
    m_pty.Unplug();
    char buffer[16];
    EXPECT_FALSE(ReadToEnd(m_port, buffer, sizeof buffer).ok);
    const auto before = CpuTimeUsed();
    std::this_thread::sleep_for(300ms);
    // Polling a terminal that has hung up returns at once, so a loop that kept polling it would
    // use nearly the whole 300 ms. The limit of 100 ms leaves room for other work in the process.
    EXPECT_LT(CpuTimeUsed() - before, 100ms);
}

TEST(CommIo, RefusesBadHandlesAndRecords) {
    char buffer[4];
    DWORD count = 0;
    OVERLAPPED overlapped{};
    EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x4), buffer, sizeof buffer, &count, &overlapped));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CancelIo(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    PtyPair pty;
    const HANDLE port = OpenPort(pty.SlaveName());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Reads on a port need an overlapped record; without one the call fails at once instead of
    // turning into a blocking read.
    EXPECT_FALSE(ReadFile(port, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Null data with a length of four is refused before anything is sent.
    EXPECT_FALSE(WriteFile(port, nullptr, 4, &count, &overlapped));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(port);
}

}  // namespace
