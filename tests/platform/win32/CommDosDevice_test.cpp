// QueryDosDeviceW: the device file a port name stands for, as a list ended by two nulls.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "win32/Comm.h"

namespace {

TEST(QueryDosDevice, WritesTheDeviceFileAndTwoNulls) {
    WCHAR path[32];
    std::fill(std::begin(path), std::end(path), L'x');
    ASSERT_EQ(QueryDosDeviceW(L"ttyUSB2", path, 32), 14u);
    EXPECT_EQ(std::wstring(path, 14), std::wstring(L"/dev/ttyUSB2\0\0", 14));
    // Just room enough.
    EXPECT_EQ(QueryDosDeviceW(L"COM1", path, 12), 12u);
    EXPECT_EQ(std::wstring(path), L"/dev/ttyS0");
}

TEST(QueryDosDevice, FailsForANameOfNoFileOrASmallBuffer) {
    WCHAR path[32] = {};
    EXPECT_EQ(QueryDosDeviceW(L"../etc/passwd", path, 32), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(QueryDosDeviceW(L"ttyUSB2", path, 13), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(QueryDosDeviceW(nullptr, path, 32), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
