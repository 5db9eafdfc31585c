// The last error, the process heap, the reported version and the tick counter.
#include <gtest/gtest.h>

#include <cstring>

#include "support/KernelTestSupport.h"
#include "win32/Kernel.h"

namespace {

using tovisk::win32::testing::kLongWait;
using tovisk::win32::testing::StartThread;

// Calls the layer directly and reads back what each call returned, together with the last error it
// left. GetLastError is read straight after a refused call, because the error is one value per
// thread that a later call may overwrite. The version tests share a setting that outlives a test,
// so their fixture puts it back to 6.1 after each one and they can run in any order.
TEST(KernelBasics, LastErrorBelongsToEachThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    HANDLE thread = StartThread([] {
        const DWORD before = GetLastError();
        SetLastError(ERROR_GEN_FAILURE);
        return before;
    });
    ASSERT_EQ(WaitForSingleObject(thread, kLongWait), WAIT_OBJECT_0);
    // Starts at 1 so that a GetExitCodeThread that wrote nothing could not pass for ERROR_SUCCESS,
    // which is 0.
    DWORD seenByThread = 1;
    GetExitCodeThread(thread, &seenByThread);
    CloseHandle(thread);
    EXPECT_EQ(seenByThread, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(KernelBasics, ZeroedHeapBlocksAreZeroAndFreeable) {
    HANDLE heap = GetProcessHeap();
    ASSERT_NE(heap, nullptr);
    auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 3 * 1048));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 3 * 1048; ++i) {
        ASSERT_EQ(block[i], 0) << i;
    }
    EXPECT_TRUE(HeapFree(heap, 0, block));
    // A request for zero bytes still has to give a non-null block, which is freed like one of any
    // other size.
    void* empty = HeapAlloc(heap, 0, 0);
    EXPECT_NE(empty, nullptr);
    EXPECT_TRUE(HeapFree(heap, 0, empty));
}

TEST(KernelBasics, HeapRefusesBadArguments) {
    // A live handle of the wrong kind: it gets past a check for null or closed handles, so the
    // heap calls must check what the handle refers to.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(HeapAlloc(event, 0, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0x4, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The largest SIZE_T. Adding even one byte of bookkeeping to it would wrap to a tiny size, so
    // the request has to fail instead of giving back a short block.
    EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, SIZE_T(-1)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(HeapFree(event, 0, nullptr));
    CloseHandle(event);
}

class KernelVersion : public ::testing::Test {
protected:
    void TearDown() override { tovisk::win32::SetReportedVersion(6, 1); }
};

TEST_F(KernelVersion, ReportsSixOneByDefault) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwOSVersionInfoSize, sizeof(info));
}

TEST_F(KernelVersion, ReportsTheVersionATestChose) {
    tovisk::win32::SetReportedVersion(5, 1);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
}

TEST_F(KernelVersion, RefusesARecordOfAnotherSize) {
    OSVERSIONINFOW info{};
    // The byte count of the record on the system's original platform, which is not ours.
    info.dwOSVersionInfoSize = 276;
    // A marker: finding 99 still there after the refused call shows that the record was left
    // unwritten.
    info.dwMajorVersion = 99;
    EXPECT_FALSE(GetVersionExW(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(info.dwMajorVersion, 99u);
    EXPECT_FALSE(GetVersionExW(nullptr));
}

TEST(KernelBasics, TickCountAdvancesAtLeastBySleptTime) {
    const DWORD start = GetTickCount();
    Sleep(30);
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 the
    // difference is 0x20, or 32 ticks.
    EXPECT_GE(GetTickCount() - start, 30u);
}

}  // namespace
