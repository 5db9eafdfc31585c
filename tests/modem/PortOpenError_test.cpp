// The words a user gets for a control port that would not open.
#include "modem/PortOpenError.h"

#include <gtest/gtest.h>

#include "win32/Errors.h"

namespace {

// Permission and sharing errors get advice or a likely cause and no number; the other three rows
// end with the error code in decimal, such as 1167.
TEST(PortOpenError, SaysWhyAndWhatToDo) {
    const struct {
        DWORD error;
        const wchar_t* text;
    } rows[] = {
        {ERROR_ACCESS_DENIED,
         L"Cannot open /dev/ttyUSB2: permission denied. Add your user to the dialout group and log in "
         L"again."},
        {ERROR_SHARING_VIOLATION,
         L"Cannot open /dev/ttyUSB2: it is in use by another program, for example ModemManager."},
        {ERROR_FILE_NOT_FOUND, L"Cannot open /dev/ttyUSB2: there is no such device (error 2)."},
        {ERROR_DEVICE_NOT_CONNECTED, L"Cannot open /dev/ttyUSB2: the device is not connected (error 1167)."},
        {ERROR_GEN_FAILURE, L"Cannot open /dev/ttyUSB2: the system reports a failure (error 31)."},
    };
    for (const auto& row : rows) {
        // The port is already a full device path here, so the text must repeat it unchanged; the
        // code is printed to identify a failing row.
        EXPECT_EQ(PortOpenErrorText(L"/dev/ttyUSB2", row.error), row.text) << row.error;
    }
}

// Bare tty names gain the /dev/ prefix, and a full path stays as it is. COM ports count from 1 but
// ttyS devices from 0, so COM5 becomes /dev/ttyS4.
TEST(PortOpenError, NamesThePortByItsDeviceFile) {
    const struct {
        const wchar_t* port;
        const wchar_t* path;
    } rows[] = {
        {L"ttyUSB2", L"/dev/ttyUSB2"},
        {L"ttyACM0", L"/dev/ttyACM0"},
        {L"COM5", L"/dev/ttyS4"},
        {L"/dev/pts/7", L"/dev/pts/7"},
        // A name that stands for no file is shown as it is.
        {L"../ttyUSB2", L"../ttyUSB2"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DevicePathOf(row.port), row.path);
    }
}

}  // namespace
