// The path a port name is opened under.
#include "serial/DevicePath.h"

#include <gtest/gtest.h>

namespace {

TEST(SerialDevicePath, ShortNamesStayAndLongerOnesGoThroughTheDeviceNamespace) {
    // Names of four characters come back unchanged, while COM12, with five, gets the prefix that
    // Windows needs for ports from COM10 up. Names of other forms follow the same rule.
    const struct {
        const wchar_t* name;
        const wchar_t* path;
    } rows[] = {
        {L"COM5", L"COM5"},
        {L"COM9", L"COM9"},
        {L"COM12", L"\\\\.\\COM12"},
        {L"ttyUSB2", L"\\\\.\\ttyUSB2"},
        {L"/dev/pts/3", L"\\\\.\\/dev/pts/3"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SerialDevicePath(row.name), row.path) << row.name;
    }
}

}  // namespace
