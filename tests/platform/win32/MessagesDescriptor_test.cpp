// The message queue's wake-up descriptor, as an event loop that watches descriptors uses it.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace {

using tovisk::win32::GetQueueWakeDescriptor;
using tovisk::win32::PumpMessages;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::kStatus;
using tovisk::win32::testing::RecordingWindow;
using tovisk::win32::testing::StartThread;

// Takes one look at the present state when the timeout is zero. poll() may also report an error or
// hang-up on the descriptor, so POLLIN is tested as well as the count of 1.
bool Readable(int fd, int timeoutMs = 0) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, timeoutMs) == 1 && (watched.revents & POLLIN) != 0;
}

// Waits for the posting thread to end, so all `count` messages are queued when this returns. The
// caller can then test the descriptor with a zero timeout and no race.
void PostFromAnotherThread(HWND window, int count) {
    HANDLE poster = StartThread([window, count] {
        for (int i = 0; i < count; ++i) {
            PostMessageW(window, kStatus, i, 0);
        }
        return DWORD{0};
    });
    ASSERT_EQ(WaitForSingleObject(poster, kLongWait), WAIT_OBJECT_0);
    CloseHandle(poster);
}

TEST(QueueDescriptor, IsReadableFromTheFirstMessageUntilThePumpBegins) {
    RecordingWindow window;
    const int fd = GetQueueWakeDescriptor(GetCurrentThreadId());
    ASSERT_GE(fd, 0);
    // A second request must give the same descriptor, since an event loop registers the number
    // once and goes on watching it.
    EXPECT_EQ(GetQueueWakeDescriptor(GetCurrentThreadId()), fd);
    // The descriptor lives as long as this thread, so an earlier test may have left it readable.
    PumpMessages(0);
    EXPECT_FALSE(Readable(fd));
    PostFromAnotherThread(window.handle(), 2);
    EXPECT_TRUE(Readable(fd));
    EXPECT_EQ(PumpMessages(0), 2);
    // The pump has to clear the readiness along with the messages, or a loop watching the
    // descriptor would spin on an empty queue.
    EXPECT_FALSE(Readable(fd));
    PostFromAnotherThread(window.handle(), 1);
    EXPECT_TRUE(Readable(fd));
    EXPECT_EQ(PumpMessages(0), 1);
}

TEST(QueueDescriptor, MadeOverQueuedMessagesIsReadableAtOnce) {
    std::atomic<int> fd = -1;
    std::atomic<int> handled = -1;
    HANDLE owner = StartThread([&] {
        RecordingWindow window;
        PostMessageW(window.handle(), kStatus, 1, 0);
        // The message is posted before this thread first asks for its descriptor, so there was no
        // descriptor to signal at the time of the post. Making it must take account of what is
        // already queued.
        fd = GetQueueWakeDescriptor(GetCurrentThreadId());
        const bool readable = Readable(fd);
        handled = PumpMessages(0);
        return readable ? DWORD{0} : DWORD{1};
    });
    ASSERT_EQ(WaitForSingleObject(owner, kLongWait), WAIT_OBJECT_0);
    // Starts at the failure value, so a failed GetExitCodeThread can't pass for the thread's 0,
    // which means readable.
    DWORD code = 1;
    GetExitCodeThread(owner, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(handled, 1);
    CloseHandle(owner);
}

TEST(QueueDescriptor, ALoopThatOnlyWatchesItHandlesEveryMessage) {
    // A GUI loop: poll() on the descriptor outside the layer, one PumpMessages(0) per readiness.
    RecordingWindow window;
    const int fd = GetQueueWakeDescriptor(GetCurrentThreadId());
    constexpr int kCount = 500;
    HANDLE poster = StartThread([handle = window.handle()] {
        for (int i = 0; i < kCount; ++i) {
            PostMessageW(handle, kStatus, i, 0);
            // Pauses ten times, at 0, 50 and so on up to 450, so that the loop below can catch up
            // and the descriptor has to become readable again.
            if (i % 50 == 0) {
                Sleep(1);
            }
        }
        return DWORD{0};
    });
    int handled = 0;
    // A lost wake-up would leave messages queued behind a descriptor that is not readable. The
    // poll then runs out after kLongWait and the count below falls short, instead of the test
    // hanging.
    while (handled < kCount && Readable(fd, kLongWait)) {
        handled += PumpMessages(0);
    }
    EXPECT_EQ(handled, kCount);
    ASSERT_EQ(WaitForSingleObject(poster, kLongWait), WAIT_OBJECT_0);
    CloseHandle(poster);
}

TEST(QueueDescriptor, AnUnknownThreadIsRefused) {
    // Cleared first, so the error code read below can only come from the refused call.
    SetLastError(0);
    EXPECT_EQ(GetQueueWakeDescriptor(0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
