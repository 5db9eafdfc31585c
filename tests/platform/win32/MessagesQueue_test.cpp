// Window messages: posted order, sent messages, pumping, destroyed windows and the wake-up hook.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace {

using tovisk::win32::CreateMessageWindow;
using tovisk::win32::PumpMessages;
using tovisk::win32::SetQueueWakeHook;
using tovisk::win32::testing::Eventually;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::kStatus;
using tovisk::win32::testing::Received;
using tovisk::win32::testing::RecordingWindow;
using tovisk::win32::testing::StartThread;

// Takes over the handle and closes it once the thread has ended. The wait is the layer's own, so
// messages sent to the calling thread's windows are handled during it, while posted ones stay
// queued.
void Join(HANDLE thread) {
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    CloseHandle(thread);
}

// Pumps until `count` messages have been handled or the long bound has passed.
void PumpUntil(int count) {
    // The unsigned difference from the start stays right even if the tick count wraps round to
    // zero in between. Each round waits at most 100 ms for a first message, so the time bound is
    // checked again soon.
    const DWORD start = GetTickCount();
    for (int handled = 0; handled < count && GetTickCount() - start < kLongWait;) {
        handled += PumpMessages(100);
    }
}

TEST(Messages, PostedMessagesArriveInOrderOnTheOwningThread) {
    RecordingWindow window;
    HWND handle = window.handle();
    constexpr int kCount = 200;
    HANDLE poster = StartThread([handle] {
        for (int i = 0; i < kCount; ++i) {
            // Both parameters carry the index, one of them negated, so a swapped, reordered or
            // sign-damaged message shows up in the comparison below.
            PostMessageW(handle, kStatus, i, -i);
        }
        return DWORD{0};
    });
    Join(poster);
    PumpUntil(kCount);
    const auto received = window.received();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        // The last field is the thread the handler ran on. It must be this one, the window's
        // owner, and not the poster.
        EXPECT_EQ(received[i], (Received{kStatus, WPARAM(i), LPARAM(-i), GetCurrentThreadId()}));
    }
}

TEST(Messages, SentMessageBlocksUntilHandledAndReturnsTheHandlersResult) {
    RecordingWindow window;
    HWND handle = window.handle();
    std::atomic<bool> returned = false;
    std::atomic<LRESULT> result = 0;
    HANDLE sender = StartThread([&, handle] {
        // The recording window answers with twice wParam, as the expected values in these tests
        // show: 21 gives 42, 5 gives 10 and 100 gives 200.
        result = SendMessageW(handle, kStatus, 21, 0);
        returned = true;
        return DWORD{0};
    });
    // Not the layer's Sleep, which would handle the message at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Nothing has pumped or waited in the layer on this thread yet, so the sender must still be
    // blocked.
    EXPECT_FALSE(returned);
    PumpUntil(1);
    Join(sender);
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, 42);
    ASSERT_EQ(window.received().size(), 1u);
    EXPECT_EQ(window.received()[0].thread, GetCurrentThreadId());
}

TEST(Messages, SendFromTheOwningThreadCallsTheHandlerDirectly) {
    RecordingWindow window;
    EXPECT_EQ(SendMessageW(window.handle(), kStatus, 5, 0), 10);
    ASSERT_EQ(window.received().size(), 1u);
    // The direct call leaves nothing in the queue, so there is no second delivery for the pump to
    // make.
    EXPECT_EQ(PumpMessages(0), 0);
}

TEST(Messages, SentMessagesOvertakePostedOnesAndWaitsServeOnlySentOnes) {
    RecordingWindow window;
    HWND handle = window.handle();
    for (WPARAM i = 1; i <= 3; ++i) {
        PostMessageW(handle, kStatus, i, 0);
    }
    HANDLE sender =
        StartThread([handle] { return static_cast<DWORD>(SendMessageW(handle, kStatus, 100, 0)); });
    // The wait handles the sent message; the posted ones stay queued behind it.
    ASSERT_EQ(WaitForSingleObject(sender, kLongWait), WAIT_OBJECT_0);
    // Only the sent message has been handled so far, although three were posted before it.
    ASSERT_EQ(window.received().size(), 1u);
    EXPECT_EQ(window.received()[0].wParam, 100u);
    EXPECT_EQ(PumpMessages(0), 3);
    const auto received = window.received();
    ASSERT_EQ(received.size(), 4u);
    // The order received is 100, 1, 2, 3, so index 1 holds the first posted message and index 3
    // the last.
    EXPECT_EQ(received[1].wParam, 1u);
    EXPECT_EQ(received[3].wParam, 3u);
    DWORD code = 0;
    GetExitCodeThread(sender, &code);
    // The sender passed the handler's result on as its exit code: twice 100.
    EXPECT_EQ(code, 200u);
    CloseHandle(sender);
}

TEST(Messages, PumpWaitsForTheFirstMessageUpToItsTime) {
    RecordingWindow window;
    const auto start = std::chrono::steady_clock::now();
    // With nothing queued the pump uses up its whole time and reports that it handled no message.
    EXPECT_EQ(PumpMessages(30), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    HWND handle = window.handle();
    HANDLE poster = StartThread([handle] {
        // The delay gives the pump below time to start waiting on an empty queue, so that the post
        // has to wake it.
        Sleep(20);
        PostMessageW(handle, kStatus, 1, 0);
        return DWORD{0};
    });
    EXPECT_EQ(PumpMessages(kLongWait), 1);
    Join(poster);
}

TEST(Messages, PumpLeavesMessagesPostedByItsHandlersForTheNextPump) {
    // Declared ahead of the window because the handler captures it by reference and posts to it.
    // The handler first runs in a pump, after the assignment.
    HWND self = nullptr;
    int handled = 0;
    self = CreateMessageWindow([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ++handled;
        PostMessageW(self, kStatus, 0, 0);
        return 0;
    });
    PostMessageW(self, kStatus, 0, 0);
    // Each handled message posts another, so a pump that ran until the queue was empty would never
    // return. It handles only what was queued when it began.
    EXPECT_EQ(PumpMessages(0), 1);
    EXPECT_EQ(PumpMessages(0), 1);
    EXPECT_EQ(handled, 2);
    DestroyWindow(self);
}

TEST(Messages, DestroyedOrUnknownWindowsRefuseMessages) {
    HWND window = CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    ASSERT_TRUE(IsWindow(window));
    PostMessageW(window, kStatus, 0, 0);
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    // Three kinds of bad handle: one that was valid until just now, a null one, and a value that
    // no call here returned.
    for (HWND bad : {window, HWND{nullptr}, reinterpret_cast<HWND>(0x1234)}) {
        SetLastError(0);
        EXPECT_FALSE(PostMessageW(bad, kStatus, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        // The destroyed window's handler would have answered 1, so 0 shows that it was not called.
        EXPECT_EQ(SendMessageW(bad, kStatus, 0, 0), 0);
        EXPECT_FALSE(DestroyWindow(bad));
    }
    // The message posted before the window went is gone with it.
    EXPECT_EQ(PumpMessages(0), 0);
}

TEST(Messages, OnlyTheOwnerMayDestroyAWindow) {
    RecordingWindow window;
    HWND handle = window.handle();
    // Starts as TRUE, so the check below fails unless the other thread really stored a refusal.
    std::atomic<BOOL> destroyedElsewhere = TRUE;
    Join(StartThread([&, handle] {
        destroyedElsewhere = DestroyWindow(handle);
        return DWORD{0};
    }));
    EXPECT_FALSE(destroyedElsewhere);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_TRUE(DestroyWindow(handle));
}

TEST(Messages, WakeHookIsCalledOnceForEachPumpThatIsDue) {
    RecordingWindow window;
    HWND handle = window.handle();
    std::atomic<int> wakes = 0;
    SetQueueWakeHook(GetCurrentThreadId(), [&wakes] { ++wakes; });
    Join(StartThread([handle] {
        PostMessageW(handle, kStatus, 1, 0);
        PostMessageW(handle, kStatus, 2, 0);
        return DWORD{0};
    }));
    // Two messages but one wake: the first post makes a pump due, and the second adds nothing
    // until that pump has run.
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(PumpMessages(0), 2);
    PostMessageW(handle, kStatus, 3, 0);
    // The pump has armed the hook again, and a post from the owning thread itself sets it off too.
    EXPECT_EQ(wakes, 2);
    // The hook refers to a local counter, so it is taken out before the test returns.
    SetQueueWakeHook(GetCurrentThreadId(), nullptr);
    EXPECT_EQ(PumpMessages(0), 1);
}

TEST(Messages, WakeHookInstalledOverQueuedMessagesIsCalledAtOnce) {
    RecordingWindow window;
    PostMessageW(window.handle(), kStatus, 1, 0);
    // A plain int is enough here: the post comes before the hook is set, and the one call is made
    // before SetQueueWakeHook returns.
    int wakes = 0;
    SetQueueWakeHook(GetCurrentThreadId(), [&wakes] { ++wakes; });
    EXPECT_EQ(wakes, 1);
    SetQueueWakeHook(GetCurrentThreadId(), nullptr);
    EXPECT_EQ(PumpMessages(0), 1);
}

TEST(Messages, WakeHookMayCallTheLayer) {
    RecordingWindow window;
    RecordingWindow noticed;
    HWND handle = window.handle();
    HWND notice = noticed.handle();
    // Posts back into the queue whose hook is running. If the hook were called with a
    // non-recursive queue lock held, this could never finish.
    SetQueueWakeHook(GetCurrentThreadId(), [notice] { PostMessageW(notice, kStatus, 0, 0); });
    // The wait inside Join handles the sent message, which lets the sender end. Only the hook's
    // own notice is left for the pump below.
    Join(StartThread([handle] { return static_cast<DWORD>(SendMessageW(handle, kStatus, 1, 0)); }));
    SetQueueWakeHook(GetCurrentThreadId(), nullptr);
    EXPECT_EQ(window.received().size(), 1u);
    EXPECT_EQ(PumpMessages(0), 1);
    EXPECT_EQ(noticed.received().size(), 1u);
}

TEST(Messages, WakeHookForAnUnknownThreadIsRefused) {
    SetLastError(0);
    SetQueueWakeHook(0, [] {});
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Messages, DestroyingTheWindowReleasesAWaitingSenderWithZero) {
    RecordingWindow window;
    HWND handle = window.handle();
    std::atomic<bool> queued = false;
    // Used as a signal that the send has reached the queue. Waiting in the layer instead would
    // handle the message, and there would be no blocked sender left to release.
    SetQueueWakeHook(GetCurrentThreadId(), [&queued] { queued = true; });
    // Starts at -1, so the 0 expected below must have been stored from SendMessageW.
    std::atomic<LRESULT> result = -1;
    HANDLE sender = StartThread([&, handle] {
        result = SendMessageW(handle, kStatus, 1, 0);
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return queued.load(); }));
    SetQueueWakeHook(GetCurrentThreadId(), nullptr);
    ASSERT_TRUE(DestroyWindow(handle));
    Join(sender);
    EXPECT_EQ(result, 0);
    // The sender was released without the handler having seen the message.
    EXPECT_TRUE(window.received().empty());
}

TEST(Messages, WindowsOfAnEndedThreadAreGoneAndReleaseTheirSenders) {
    std::atomic<HWND> handle = nullptr;
    std::atomic<bool> queued = false;
    HANDLE owner = StartThread([&] {
        handle = CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
        // The handle is already published, so the send may be queued before this line. The hook is
        // then called at once, and the wake-up is not missed in either order.
        SetQueueWakeHook(GetCurrentThreadId(), [&queued] { queued = true; });
        // Waits outside the layer, so the sent message stays queued when the thread ends.
        Eventually([&] { return queued.load(); });
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return handle != nullptr; }));
    // The handler answers 1, so 0 means the message was dropped when the owner ended, not handled.
    // Without that release this call would block for ever.
    EXPECT_EQ(SendMessageW(handle, kStatus, 1, 0), 0);
    Join(owner);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessageW(handle, kStatus, 0, 0));
}

}  // namespace
