// Events: manual-reset events stay set and release every waiter; auto-reset events release one.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"

namespace {

using tovisk::win32::testing::Eventually;
using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::StartThread;

// Creates unnamed events and looks at their state through waits with a time-out of 0, which return
// at once. Such a look is harmless on a manual-reset event but uses up the set of an auto-reset
// one. The tests with several waiters go through StartWaiters, then set the event, then JoinAll,
// which must come before the counters go out of scope because the threads hold references to them.
TEST(KernelEvents, InitialStateIsHonoured) {
    HANDLE set = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE clear = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(set, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(clear, 0), WAIT_TIMEOUT);
    CloseHandle(set);
    CloseHandle(clear);
}

TEST(KernelEvents, ManualResetStaysSetUntilReset) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(KernelEvents, AutoResetIsResetByTheWaitItSatisfies) {
    HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    // The event was created set, so this wait succeeds and clears it in the same step; the next
    // one finds nothing.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

// Starts `count` threads blocked on `event`; each counts itself in `released` when its wait returns.
std::vector<HANDLE> StartWaiters(HANDLE event, int count, std::atomic<int>& released,
                                 std::atomic<int>& waiting) {
    std::vector<HANDLE> threads;
    for (int i = 0; i < count; ++i) {
        threads.push_back(StartThread([event, &released, &waiting] {
            // Counted before the wait, so it means about to block, not blocked. A thread that is
            // late still gets through, because the event stays set until a wait takes it.
            ++waiting;
            if (WaitForSingleObject(event, kLongWait) == WAIT_OBJECT_0) {
                ++released;
            }
            return DWORD{0};
        }));
    }
    // Returns once all the threads have counted themselves, so the caller's first SetEvent does
    // not run ahead of threads that have yet to start.
    EXPECT_TRUE(Eventually([&] { return waiting == count; }));
    return threads;
}

void JoinAll(const std::vector<HANDLE>& threads) {
    for (HANDLE thread : threads) {
        // A waiter gives up by itself after kLongWait, so twice that lets it end, and be counted
        // as not released, even if its event was never set.
        EXPECT_EQ(WaitForSingleObject(thread, 2 * kLongWait), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
}

TEST(KernelEvents, SettingManualResetWakesEveryWaiter) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> released = 0;
    std::atomic<int> waiting = 0;
    const auto threads = StartWaiters(event, 4, released, waiting);
    SetEvent(event);
    JoinAll(threads);
    EXPECT_EQ(released, 4);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST(KernelEvents, SettingAutoResetWakesOneWaiterAtATime) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> released = 0;
    std::atomic<int> waiting = 0;
    const auto threads = StartWaiters(event, 3, released, waiting);
    SetEvent(event);
    ASSERT_TRUE(Eventually([&] { return released == 1; }));
    // Gives a second waiter, woken by mistake, time to count itself before the check that the
    // count is still 1.
    Sleep(50);
    EXPECT_EQ(released, 1);
    // The released waiter used up the set. Were the event still set, this wait would succeed.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    // Setting an event that is still set adds nothing, so each set waits for its waiter.
    for (int expected = 2; expected <= 3; ++expected) {
        // Releases the second waiter, then the third. Two sets in a row could merge into one and
        // leave a thread blocked until its time-out.
        SetEvent(event);
        ASSERT_TRUE(Eventually([&] { return released == expected; }));
    }
    JoinAll(threads);
    EXPECT_EQ(released, 3);
    CloseHandle(event);
}

TEST(KernelEvents, BadHandlesAreRefused) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    // A handle that was valid until just now, a null one and the invalid marker must all be
    // refused alike.
    for (HANDLE bad : {event, HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
        // Cleared first, so the error read below comes from this round and not from the one
        // before.
        SetLastError(0);
        EXPECT_FALSE(SetEvent(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ResetEvent(bad));
        EXPECT_FALSE(CloseHandle(bad));
    }
}

TEST(KernelEvents, NamedEventsAreRefused) {
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, L"Global\\Stop"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
