// How overlapped requests on a port make progress: carried on by the thread that waits for them,
// with no thread of the port's own; reads that end at a line end; writes that keep their order.
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/CommTestSupport.h"
#include "support/KernelTestSupport.h"
#include "win32/Messages.h"

namespace {

using namespace std::chrono_literals;
using tovisk::win32::testing::CommPortTest;
using tovisk::win32::testing::Eventually;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::Outcome;
using tovisk::win32::testing::ReadToEnd;
using tovisk::win32::testing::RecordingWindow;
using tovisk::win32::testing::Request;
using tovisk::win32::testing::StartThread;

int ThreadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(tasks);
    }
    return count;
}

// More than a pseudo-terminal holds, so that a write of it stays pending until the far end reads.
std::string LargerThanTheLineHolds() {
    std::string bytes(256 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('A' + i % 26);
    }
    return bytes;
}

TEST_F(CommPortTest, APendingReadIsCarriedOnByItsWaiterWithoutAThreadOfThePort) {
    const int before = ThreadsOfThisProcess();
    Request request;
    char buffer[64];
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(m_port, buffer, sizeof buffer, &count, &request.overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_LE(ThreadsOfThisProcess(), before);

    m_pty.Send("\r\n+CSQ: 17,99\r\n");
    ASSERT_TRUE(GetOverlappedResult(m_port, &request.overlapped, &count, TRUE));
    EXPECT_EQ(std::string(buffer, count), "\r\n+CSQ: 17,99\r\n");
}

TEST_F(CommPortTest, AReadHoldingALineEndReturnsThoughTheModemGoesOnSending) {
    // The bytes after the line come closer together than the read's interval, so the line never
    // falls quiet; the read still ends with the line, not when the buffer is full or the modem stops.
    std::atomic<bool> read = false;
    std::thread modem([&] {
        m_pty.Send("OK\r\n");
        for (int i = 0; i < 400 && !read; ++i) {
            std::this_thread::sleep_for(300us);
            m_pty.Send("x");
        }
    });
    char buffer[1024];
    const Outcome first = ReadToEnd(m_port, buffer, sizeof buffer);
    read = true;
    modem.join();
    ASSERT_TRUE(first.ok);
    const std::string got(buffer, first.count);
    EXPECT_EQ(got.substr(0, 4), "OK\r\n");
    EXPECT_LT(got.size(), 100u) << got;
}

TEST_F(CommPortTest, AWriteLeftPendingGoesOutBeforeTheNextOne) {
    const std::string first = LargerThanTheLineHolds();
    Request firstWrite;
    Request secondWrite;
    DWORD written = 0;
    ASSERT_FALSE(
        WriteFile(m_port, first.data(), static_cast<DWORD>(first.size()), &written, &firstWrite.overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    // Its writer stops waiting for it and writes again.
    WriteFile(m_port, "ATZ\r\n", 5, &written, &secondWrite.overlapped);

    EXPECT_EQ(m_pty.Receive(first.size() + 5), first + "ATZ\r\n");
    ASSERT_TRUE(GetOverlappedResult(m_port, &firstWrite.overlapped, &written, TRUE));
    EXPECT_EQ(written, first.size());
    ASSERT_TRUE(GetOverlappedResult(m_port, &secondWrite.overlapped, &written, TRUE));
    EXPECT_EQ(written, 5u);
}

TEST_F(CommPortTest, CancelIoEndsAPendingWriteAndTheNextWriteGoesOut) {
    const std::string first = LargerThanTheLineHolds();
    Request firstWrite;
    DWORD written = 0;
    ASSERT_FALSE(
        WriteFile(m_port, first.data(), static_cast<DWORD>(first.size()), &written, &firstWrite.overlapped));
    ASSERT_TRUE(CancelIo(m_port));
    EXPECT_FALSE(GetOverlappedResult(m_port, &firstWrite.overlapped, &written, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);

    Request secondWrite;
    WriteFile(m_port, "ATZ\r\n", 5, &written, &secondWrite.overlapped);
    // What went out of the first write before it was cancelled, then the second whole.
    std::string got;
    while (got.size() < 5 || got.substr(got.size() - 5) != "ATZ\r\n") {
        const std::string more = m_pty.ReadSome(kLongWait);
        ASSERT_FALSE(more.empty()) << "the second write never arrived";
        got += more;
    }
    EXPECT_LT(got.size() - 5, first.size());
    EXPECT_EQ(got.substr(0, got.size() - 5), first.substr(0, got.size() - 5));
    ASSERT_TRUE(GetOverlappedResult(m_port, &secondWrite.overlapped, &written, TRUE));
}

// What the reader does after posting about a read; every way must give the owner its wake-up.
struct NextStep {
    const char* name;
    void (*take)(HANDLE port);
};

class HeldWakeUps : public CommPortTest, public ::testing::WithParamInterface<NextStep> {};

TEST_P(HeldWakeUps, NotificationsAboutOneReadWakeTheirOwnerOnceTheReaderMovesOn) {
    RecordingWindow window;
    std::atomic<int> wakes = 0;
    tovisk::win32::SetQueueWakeHook(GetCurrentThreadId(), [&wakes] { ++wakes; });
    std::atomic<bool> posted = false;
    std::atomic<bool> moveOn = false;
    m_pty.Send("^RSSI:17\r\n");
    HANDLE reader = StartThread([&, port = m_port, owner = window.handle(), take = GetParam().take] {
        char buffer[64];
        if (!ReadToEnd(port, buffer, sizeof buffer).ok) {
            return DWORD{1};
        }
        for (WPARAM line = 0; line < 3; ++line) {
            PostMessageW(owner, WM_USER, line, 0);
        }
        posted = true;
        Eventually([&] { return moveOn.load(); });
        take(port);
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return posted.load(); }));
    EXPECT_EQ(wakes, 0) << "woken before the reader was done with the read";
    moveOn = true;
    EXPECT_TRUE(Eventually([&] { return wakes.load() == 1; }));
    EXPECT_EQ(tovisk::win32::PumpMessages(0), 3);
    tovisk::win32::SetQueueWakeHook(GetCurrentThreadId(), nullptr);
    ASSERT_EQ(WaitForSingleObject(reader, kLongWait), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeThread(reader, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(reader);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HeldWakeUps,
    ::testing::Values(NextStep{"ReadsAgain",
                               [](HANDLE port) {
                                   Request next;
                                   char buffer[64];
                                   DWORD count = 0;
                                   ReadFile(port, buffer, sizeof buffer, &count, &next.overlapped);
                                   CancelIo(port);
                               }},
                      NextStep{"Sleeps", [](HANDLE) { Sleep(1); }}, NextStep{"Ends", [](HANDLE) {}}),
    [](const ::testing::TestParamInfo<NextStep>& info) { return std::string(info.param.name); });

}  // namespace
