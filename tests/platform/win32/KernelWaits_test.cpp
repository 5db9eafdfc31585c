// Waits: which object a wait reports, time-outs, and refusal of bad arguments.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"

namespace {

using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::StartThread;

// Waits on four manual-reset events that start unset, so a wait leaves them as they are and a test
// can repeat it. A wait for any, with FALSE as third argument, returns WAIT_OBJECT_0 plus an
// index; with TRUE it needs all the objects. A refused wait returns WAIT_FAILED and sets the last
// error. TearDown closes the events, so a test that starts a thread using them waits for it first.
class KernelWaits : public ::testing::Test {
protected:
    void SetUp() override {
        for (HANDLE& event : m_events) {
            event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        }
    }
    void TearDown() override {
        for (HANDLE event : m_events) {
            CloseHandle(event);
        }
    }

    std::array<HANDLE, 4> m_events{};
};

TEST_F(KernelWaits, WaitAnyReportsTheLowestSignalledIndex) {
    SetEvent(m_events[3]);
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), FALSE, 0), WAIT_OBJECT_0 + 3);
    // Events 1 and 3 are now both set, and the lower index wins, whichever was set first.
    SetEvent(m_events[1]);
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), FALSE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(m_events[0]);
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), FALSE, 0), WAIT_OBJECT_0);
}

TEST_F(KernelWaits, WaitAnySatisfiesOnlyTheObjectItReports) {
    // Two auto-reset events, both set. The first wait takes event 0 and must leave event 1 set,
    // the second takes event 1, and the third finds nothing.
    HANDLE autoEvents[2] = {CreateEventW(nullptr, FALSE, TRUE, nullptr),
                            CreateEventW(nullptr, FALSE, TRUE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, autoEvents, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, autoEvents, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, autoEvents, FALSE, 0), WAIT_TIMEOUT);
    CloseHandle(autoEvents[0]);
    CloseHandle(autoEvents[1]);
}

TEST_F(KernelWaits, WaitAnyWakesWhenAnotherThreadSignals) {
    HANDLE setter = StartThread([this] {
        // Lets the main thread block first, so that the set has to wake it. If the set came early
        // the test would still pass, as the event stays set.
        Sleep(20);
        SetEvent(m_events[2]);
        return DWORD{0};
    });
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), FALSE, kLongWait), WAIT_OBJECT_0 + 2);
    // The setter uses the fixture's events, so it has to end before TearDown closes them.
    WaitForSingleObject(setter, kLongWait);
    CloseHandle(setter);
}

TEST_F(KernelWaits, WaitAllNeedsEveryObject) {
    SetEvent(m_events[0]);
    SetEvent(m_events[1]);
    SetEvent(m_events[2]);
    // Three of the four are set, which is not enough for a wait on all.
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), TRUE, 0), WAIT_TIMEOUT);
    SetEvent(m_events[3]);
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), TRUE, 0), WAIT_OBJECT_0);
}

TEST_F(KernelWaits, TimeOutReturnsAfterAtLeastTheTimeGiven) {
    // Taken before the wait begins, so the measured time cannot come out shorter than the wait
    // itself.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(m_events[0], 30), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_EQ(WaitForMultipleObjects(4, m_events.data(), FALSE, 30), WAIT_TIMEOUT);
}

TEST_F(KernelWaits, InfiniteWaitEndsWhenSignalled) {
    HANDLE setter = StartThread([this] {
        Sleep(20);
        SetEvent(m_events[0]);
        return DWORD{0};
    });
    EXPECT_EQ(WaitForSingleObject(m_events[0], INFINITE), WAIT_OBJECT_0);
    WaitForSingleObject(setter, kLongWait);
    CloseHandle(setter);
}

TEST_F(KernelWaits, InvalidHandleFailsTheWait) {
    HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    for (HANDLE bad : {closed, HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(bad, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        // The valid handle comes first and is unset, so a wait that skipped the bad second one
        // would give WAIT_TIMEOUT. The whole array has to be checked before a result is given.
        const HANDLE mixed[2] = {m_events[0], bad};
        EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST_F(KernelWaits, BadCountsAreRefused) {
    // One handle over the limit, and all of them valid, so the count alone can be the reason for
    // the refusal.
    const std::vector<HANDLE> tooMany(MAXIMUM_WAIT_OBJECTS + 1, m_events[0]);
    using Case = std::pair<DWORD, const HANDLE*>;
    // A count of zero, a count above the limit and a missing array are bad parameters, not bad
    // handles.
    for (const auto& [count, handles] :
         {Case{0, m_events.data()}, Case{MAXIMUM_WAIT_OBJECTS + 1, tooMany.data()}, Case{1, nullptr}}) {
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(count, handles, FALSE, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

}  // namespace
