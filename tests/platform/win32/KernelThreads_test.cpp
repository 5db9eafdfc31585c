// Threads: exit codes, handles signalled at the real end, and cooperative termination.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"
#include "win32/detail/Object.h"

namespace {

using tovisk::win32::testing::Eventually;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::StartThread;

// Starts threads with StartThread and checks what their handles and exit codes show when they
// return or are terminated. Termination is cooperative: the thread unwinds out of the layer call
// it is blocked in, or out of the next one it makes, and its destructors run; code between such
// calls runs on. Most tests therefore wait for a flag set inside the thread, terminate it, and
// wait on its handle before reading the code. The stop code is -1000 seen as unsigned, 0xFFFFFC18.
constexpr DWORD kStopCode = static_cast<DWORD>(-1000);

TEST(KernelThreads, HandleIsSignalledAtTheEndAndKeepsTheExitCode) {
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = StartThread([go] {
        WaitForSingleObject(go, kLongWait);
        return DWORD{42};
    });
    ASSERT_NE(thread, nullptr);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    // The call succeeds while the thread still runs and gives this placeholder. Whether a thread
    // has ended is best asked of the handle, since the code is just a number.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    SetEvent(go);
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    // The handle stays usable after the end, and stays signalled.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    CloseHandle(go);
}

TEST(KernelThreads, ThreadIdsAreDistinctAndReportedToTheCreator) {
    std::atomic<DWORD> seenInside = 0;
    DWORD reported = 0;
    HANDLE thread = StartThread(
        [&seenInside] {
            seenInside = GetCurrentThreadId();
            return DWORD{0};
        },
        &reported);
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(seenInside, reported);
    EXPECT_NE(GetCurrentThreadId(), reported);
    EXPECT_NE(GetCurrentThreadId(), 0u);
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

TEST(KernelThreads, BadArgumentsAreRefused) {
    // The third argument is the function to run; without one no thread is created.
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    // The event handle is valid, but it is no thread, so the thread calls report it as an invalid
    // handle and not as a bad parameter.
    EXPECT_FALSE(GetExitCodeThread(event, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(TerminateThread(event, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}

// Counts destructors run on the terminated thread's stack.
struct Unwound {
    // A reference to a counter in the test, since the guard itself is gone with the thread's stack
    // by the time the count is read.
    std::atomic<int>& count;
    ~Unwound() { ++count; }
};

// A thread blocked in each kind of layer call stops when terminated, keeps the code it was given,
// and unwinds with destructors run.
struct BlockingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; the event they block
    // on comes in as the argument.
    DWORD (*block)(HANDLE neverSet);
};

// Runs its test once for each BlockingCase in the table below, whose name becomes part of the
// test's name.
class KernelTermination : public ::testing::TestWithParam<BlockingCase> {};

TEST_P(KernelTermination, BlockedThreadStopsWithTheGivenCode) {
    HANDLE neverSet = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> unwound = 0;
    std::atomic<bool> returned = false;
    std::atomic<bool> entered = false;
    const auto block = GetParam().block;
    HANDLE thread = StartThread([&, block] {
        const Unwound guard{unwound};
        entered = true;
        block(neverSet);
        returned = true;
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return entered.load(); }));
    // The flag is raised just before the blocking call, so this pause lets the thread get into it.
    // Without the pause the test might terminate a thread that has not blocked yet, which is a
    // different case.
    Sleep(20);
    ASSERT_TRUE(TerminateThread(thread, kStopCode));
    // Ended by the time TerminateThread returns, so the caller may free what the thread used.
    EXPECT_EQ(unwound, 1);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    // Written out as a literal to pin the conversion: 0x100000000 - 0x3E8 is 0xFFFFFC18, so a
    // negative code comes back with all its bits.
    EXPECT_EQ(code, 0xFFFFFC18u);
    EXPECT_FALSE(returned);
    CloseHandle(thread);
    CloseHandle(neverSet);
}

INSTANTIATE_TEST_SUITE_P(
    EachBlockingCall, KernelTermination,
    ::testing::Values(
        BlockingCase{"WaitForSingleObject", [](HANDLE e) { return WaitForSingleObject(e, INFINITE); }},
        BlockingCase{"WaitForMultipleObjects",
                     [](HANDLE e) {
                         // The same handle twice must be accepted by a wait for any. If it were
                         // refused, the call would return at once and the thread would set its
                         // returned flag.
                         const HANDLE both[2] = {e, e};
                         return WaitForMultipleObjects(2, both, FALSE, INFINITE);
                     }},
        BlockingCase{"Sleep",
                     [](HANDLE) {
                         // Far longer than the test takes, so an early end can come only from the
                         // termination.
                         Sleep(60 * 1000);
                         return DWORD{0};
                     }},
        BlockingCase{"PumpMessages",
                     [](HANDLE) { return static_cast<DWORD>(tovisk::win32::PumpMessages(INFINITE)); }}),
    [](const ::testing::TestParamInfo<BlockingCase>& info) { return std::string(info.param.name); });

// Busy outside the layer for a while, as a thread is between two blocking calls.
void Spin(std::atomic<bool>& started) {
    // Raised before the loop, so the test can terminate the thread while it is still busy.
    started = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    // Nothing in the loop calls the layer, so a termination has to wait until the loop is over.
    while (std::chrono::steady_clock::now() < end) {
    }
}

TEST(KernelThreads, TerminationStopsTheNextBlockingCall) {
    std::atomic<bool> started = false;
    std::atomic<bool> returned = false;
    HANDLE thread = StartThread([&] {
        Spin(started);
        // Even a sleep of zero is a point where a pending termination takes effect, so the line
        // after it must not run.
        Sleep(0);
        returned = true;
        return DWORD{7};
    });
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
    ASSERT_TRUE(TerminateThread(thread, kStopCode));
    // A time-out of 0 is enough: TerminateThread itself waited out the rest of the 30 ms loop.
    ASSERT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, kStopCode);
    EXPECT_FALSE(returned);
    CloseHandle(thread);
}

TEST(KernelThreads, ThrowIfTerminatedUnwindsLayerCodeThatBlocksElsewhere) {
    std::atomic<bool> started = false;
    std::atomic<bool> returned = false;
    HANDLE thread = StartThread([&] {
        // Does nothing yet, as the thread has not been terminated; the second call, after the
        // loop, is the one that throws.
        tovisk::win32::detail::ThrowIfTerminated();
        Spin(started);
        tovisk::win32::detail::ThrowIfTerminated();
        returned = true;
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
    TerminateThread(thread, 3);
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(returned);
    CloseHandle(thread);
}

TEST(KernelThreads, BlockingCallsDuringUnwindingReturnAtOnce) {
    // A destructor that waits on the terminated thread's way out must not throw a second time.
    HANDLE neverSet = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> waitedInDestructor = 0;
    struct WaitsOnDestruction {
        HANDLE event;
        std::atomic<DWORD>& result;
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // process. The wait must not block either, as the event is never set; it returns
        // WAIT_FAILED, which is kept where the test can read it afterwards.
        ~WaitsOnDestruction() { result = WaitForSingleObject(event, INFINITE); }
    };
    std::atomic<bool> guarded = false;
    HANDLE thread = StartThread([&] {
        const WaitsOnDestruction guard{neverSet, waitedInDestructor};
        guarded = true;
        Sleep(60 * 1000);
        return DWORD{0};
    });
    ASSERT_TRUE(Eventually([&] { return guarded.load(); }));
    Sleep(20);
    TerminateThread(thread, kStopCode);
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    EXPECT_EQ(waitedInDestructor, WAIT_FAILED);
    CloseHandle(thread);
    CloseHandle(neverSet);
}

TEST(KernelThreads, TerminateThreadStopsWaitingForAThreadBusyElsewhere) {
    std::atomic<bool> release = false;
    HANDLE thread = StartThread([&] {
        Eventually([&] { return release.load(); });
        Sleep(0);
        return DWORD{0};
    });
    // Succeeds although the thread is still running, because TerminateThread waits for a limited
    // time. TRUE therefore does not prove that the thread has ended; a caller that frees what the
    // thread uses has to wait on the handle first.
    EXPECT_TRUE(TerminateThread(thread, kStopCode));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    // Lets the thread go on to its Sleep(0), where the termination asked for earlier takes effect
    // and gives it the stop code.
    release = true;
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, kStopCode);
    CloseHandle(thread);
}

TEST(KernelThreads, AThreadMayTerminateItself) {
    std::atomic<HANDLE> self = nullptr;
    std::atomic<bool> returned = false;
    HANDLE thread = StartThread([&] {
        // The new thread can run before the creator has stored its handle, so it waits until the
        // handle is there.
        Eventually([&] { return self != nullptr; });
        // A thread cannot wait for its own end, so this must not hang. The thread has to be gone
        // by the Sleep(0) at the latest, with code 9.
        TerminateThread(self, 9);
        Sleep(0);
        returned = true;
        return DWORD{0};
    });
    self = thread;
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 9u);
    EXPECT_FALSE(returned);
    CloseHandle(thread);
}

TEST(KernelThreads, TerminatingAnEndedThreadKeepsItsCode) {
    HANDLE thread = StartThread([] { return DWORD{5}; });
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    // Asking too late is no error, but the code 5 that the thread returned is not replaced.
    EXPECT_TRUE(TerminateThread(thread, kStopCode));
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 5u);
    CloseHandle(thread);
}

}  // namespace
