// Sent messages never deadlock a window's owner against its workers, and terminated senders stop.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace {

using tovisk::win32::CreateMessageWindow;
using tovisk::win32::PumpMessages;
using tovisk::win32::SetQueueWakeHook;
using tovisk::win32::testing::Eventually;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::RecordingWindow;
using tovisk::win32::testing::StartThread;

// Sends messages across threads with SendMessageW, which holds the sender until the thread owning
// the window has run the handler. The first tests check that an owner blocked in a wait or in a
// send of its own still handles what is sent to it. The others terminate a sender: a message still
// queued is withdrawn, while one being handled keeps the sender alive until the handler is done.
// Both rules matter because the LPARAM points at text on the sender's stack.
constexpr UINT kText = WM_USER + 2;
constexpr DWORD kSenderStopCode = static_cast<DWORD>(-1000);

TEST(MessagesDeadlock, OwnerWaitingOnAWorkerHandlesWhatTheWorkerSends) {
    std::wstring shown;
    HWND window = CreateMessageWindow([&shown](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        // Copies the text, because the pointer is good only while the sender is held in its send.
        shown = reinterpret_cast<const wchar_t*>(lParam);
        return 1;
    });
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE reader = StartThread([window, stop] {
        const std::wstring text = L"Operator";
        SendMessageW(window, kText, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Exit code 0 means that the stop event was seen, 1 that the wait for it failed or timed
        // out.
        return WaitForSingleObject(stop, kLongWait) == WAIT_OBJECT_0 ? DWORD{0} : DWORD{1};
    });
    // As a serial link's Close does: stop, then a bounded wait on the reader.
    SetEvent(stop);
    // The handler runs inside this wait. The reader cannot get past its send until the message is
    // answered, so a wait that merely blocked would time out with both threads stuck.
    ASSERT_EQ(WaitForSingleObject(reader, kLongWait), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeThread(reader, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(shown, L"Operator");
    CloseHandle(reader);
    CloseHandle(stop);
    DestroyWindow(window);
}

TEST(MessagesDeadlock, TwoThreadsSendingToEachOtherBothComplete) {
    RecordingWindow mine;
    HANDLE answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> theirs = nullptr;
    std::atomic<LRESULT> theirResult = 0;
    // The handle is copied out here, on the main thread, so the other thread does not touch the
    // RecordingWindow object itself.
    HANDLE other = StartThread([&, mineHandle = mine.handle()] {
        RecordingWindow window;
        theirs = window.handle();
        theirResult = SendMessageW(mineHandle, kText, 3, 0);
        // Keeps its window, and answers, until the main thread's send has been answered too.
        WaitForSingleObject(answered, kLongWait);
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return theirs != nullptr; }));
    // The other thread may be blocked in its own send to this one, so each has to answer while it
    // waits. The window answers with twice the WPARAM: 4 gives 8 here, and 3 gives 6 there.
    EXPECT_EQ(SendMessageW(theirs, kText, 4, 0), 8);
    SetEvent(answered);
    ASSERT_EQ(WaitForSingleObject(other, kLongWait), WAIT_OBJECT_0);
    EXPECT_EQ(theirResult, 6);
    CloseHandle(other);
    CloseHandle(answered);
}

// A window owned by a thread that handles nothing until released, so sent messages stay queued.
class BusyOwner {
public:
    BusyOwner() {
        // The thread uses the atomic members at once, which works because their initialisers have
        // run before the constructor's body starts.
        m_thread = StartThread([this] {
            // Created and destroyed on this thread, which makes it the owner that has to handle
            // the window's messages.
            tovisk::win32::testing::RecordingWindow window;
            m_window = window.handle();
            // Polling the flag does not handle messages, unlike a wait in the layer, so whatever
            // is sent meanwhile stays queued.
            Eventually([this] { return m_release.load(); });
            m_handledAfterRelease = PumpMessages(0);
            return DWORD{0};
        });
        // Holds the constructor until the window exists, so window() gives a usable handle
        // afterwards.
        Eventually([this] { return m_window != nullptr; });
    }
    ~BusyOwner() {
        // Also works after ReleaseAndCountHandled: the flag is already set and the wait on the
        // ended thread returns at once.
        m_release = true;
        WaitForSingleObject(m_thread, kLongWait);
        CloseHandle(m_thread);
    }
    BusyOwner(const BusyOwner&) = delete;
    BusyOwner& operator=(const BusyOwner&) = delete;

    HWND window() const { return m_window; }
    int ReleaseAndCountHandled() {
        m_release = true;
        // The count is final only when the thread has ended; -1 would mean that it never got as
        // far as pumping.
        WaitForSingleObject(m_thread, kLongWait);
        return m_handledAfterRelease;
    }

private:
    HANDLE m_thread = nullptr;
    std::atomic<HWND> m_window = nullptr;
    std::atomic<bool> m_release = false;
    std::atomic<int> m_handledAfterRelease = -1;
};

TEST(MessagesDeadlock, TerminatedSenderStopsAtOnceAndItsMessageIsWithdrawn) {
    BusyOwner owner;
    std::atomic<bool> returned = false;
    HANDLE sender = StartThread([&, window = owner.window()] {
        const std::wstring text = L"on the sender's stack";
        SendMessageW(window, kText, 0, reinterpret_cast<LPARAM>(text.c_str()));
        returned = true;
        return DWORD{0};
    });
    // Gives the sender time to queue its message and block, since there is no flag that could tell
    // when it has.
    Sleep(20);
    ASSERT_TRUE(TerminateThread(sender, kSenderStopCode));
    ASSERT_EQ(WaitForSingleObject(sender, kLongWait), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(sender, &code);
    EXPECT_EQ(code, kSenderStopCode);
    EXPECT_FALSE(returned);
    CloseHandle(sender);
    // The text it pointed to is gone, so the message must never reach the handler.
    EXPECT_EQ(owner.ReleaseAndCountHandled(), 0);
}

TEST(MessagesDeadlock, TerminatedSenderWaitsOutAHandlerThatIsUsingItsMessage) {
    HANDLE inHandler = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE finishHandler = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::wstring copied;
    HWND window = CreateMessageWindow([&](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        SetEvent(inHandler);
        // Keeps the handler in the middle of the message while the watcher terminates the sender.
        WaitForSingleObject(finishHandler, kLongWait);
        // Read after the termination was asked for, so the text is intact only if the sender's
        // stack has been kept until now.
        copied = reinterpret_cast<const wchar_t*>(lParam);
        return 1;
    });
    HANDLE sender = StartThread([window] {
        const std::wstring text = L"still valid";
        SendMessageW(window, kText, 0, reinterpret_cast<LPARAM>(text.c_str()));
        return DWORD{0};
    });
    // A third thread is needed, as the main thread is busy in the handler and the sender is
    // blocked in its send.
    HANDLE watcher = StartThread([=] {
        WaitForSingleObject(inHandler, kLongWait);
        TerminateThread(sender, kSenderStopCode);
        // Has to time out: the sender must not end while its text is in use. The result becomes
        // the watcher's exit code, which the test reads later.
        const DWORD whileHandling = WaitForSingleObject(sender, 50);
        SetEvent(finishHandler);
        return whileHandling;
    });
    PumpMessages(kLongWait);
    ASSERT_EQ(WaitForSingleObject(watcher, kLongWait), WAIT_OBJECT_0);
    DWORD whileHandling = 0;
    GetExitCodeThread(watcher, &whileHandling);
    EXPECT_EQ(whileHandling, WAIT_TIMEOUT);
    EXPECT_EQ(copied, L"still valid");
    ASSERT_EQ(WaitForSingleObject(sender, kLongWait), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(sender, &code);
    // The sender's return of 0 is not reached: once the handler is done, the pending termination
    // takes effect in its send.
    EXPECT_EQ(code, kSenderStopCode);
    for (HANDLE handle : {inHandler, finishHandler, sender, watcher}) {
        CloseHandle(handle);
    }
    DestroyWindow(window);
}

}  // namespace
