/*
 * Runs the SetupDi and registry calls against a device list file, with udev switched off by the
 * fixture so that the result does not depend on the machine. The path is the Windows one: open a
 * list, enumerate records, open a record's key for PortName, ask the list for the description,
 * close the key, destroy the list. Further tests cover refused arguments, buffer sizes and dead
 * handles, and the last one lets the machine's udev ports join in.
 */
#include "setupapi/SetupApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/ScopedDiscovery.h"

namespace {

// Several tests lean on this file's contents: its first device must be /dev/pts/7 and it must hold
// four devices.
const std::string kFixture = std::string(TOVISK_FIXTURES) + "/setupapi/devices.list";

using ListedDevice = std::pair<std::wstring, std::wstring>;

HDEVINFO OpenSerialPorts() {
    return SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
}

// cbSize must be filled in before the record is passed on, since a wrong size makes enumeration
// fail.
SP_DEVINFO_DATA Record() {
    SP_DEVINFO_DATA record{};
    record.cbSize = sizeof(record);
    return record;
}

// Every device of a fresh list, read the way a caller of the layer reads them.
std::vector<ListedDevice> ListDevices() {
    std::vector<ListedDevice> devices;
    HDEVINFO list = OpenSerialPorts();
    EXPECT_NE(list, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA record = Record();
    // The loop stops at the first FALSE, whatever the cause. The check for ERROR_NO_MORE_ITEMS
    // right after it tells the end of the list from a real failure.
    for (DWORD index = 0; SetupDiEnumDeviceInfo(list, index, &record); ++index) {
        HKEY key = SetupDiOpenDevRegKey(list, &record, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
        EXPECT_NE(key, INVALID_HANDLE_VALUE);
        WCHAR port[128] = {};
        DWORD portSize = sizeof(port);
        DWORD type = 0;
        EXPECT_EQ(
            RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(port), &portSize),
            static_cast<LONG>(ERROR_SUCCESS));
        EXPECT_EQ(type, REG_SZ);
        WCHAR description[128] = {};
        EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(list, &record, SPDRP_DEVICEDESC, nullptr,
                                                      reinterpret_cast<BYTE*>(description),
                                                      sizeof(description), nullptr));
        EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_SUCCESS));
        devices.emplace_back(port, description);
    }
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
    return devices;
}

class SetupApi : public ::testing::Test {
protected:
    ScopedUdevSource m_noUdev{false};
    ScopedDeviceList m_list{kFixture};
};

// The third row shows that a space in the port and a tab in the description survive, the fourth
// that a device without a description is still listed.
TEST_F(SetupApi, ListsTheDeviceListFile) {
    const std::vector<ListedDevice> expected = {
        {L"/dev/pts/7", L"HUAWEI Mobile Connect - 3G PC UI Interface"},
        {L"/dev/pts/9", L"ZTE NMEA Device"},
        {L"/tmp/modem 2", L"Modem \u00e9tape\ttwo"},
        {L"/dev/pts/10", L""},
    };
    EXPECT_EQ(ListDevices(), expected);
}

// A missing file and an empty setting are no errors: ListDevices still expects a valid handle and
// a normal end, here reached at index 0.
TEST_F(SetupApi, MissingSourcesGiveAnEmptyList) {
    ScopedDeviceList missing("/nonexistent/tovisk/devices.list");
    EXPECT_TRUE(ListDevices().empty());
    ScopedDeviceList unset("");
    EXPECT_TRUE(ListDevices().empty());
}

TEST_F(SetupApi, OtherClassesAreEmptyAndBadRequestsFail) {
    const GUID other{0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
    HDEVINFO list = SetupDiGetClassDevsW(&other, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    ASSERT_NE(list, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA record = Record();
    EXPECT_FALSE(SetupDiEnumDeviceInfo(list, 0, &record));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));

    EXPECT_EQ(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, L"USB", nullptr, DIGCF_DEVICEINTERFACE),
              INVALID_HANDLE_VALUE);
}

// Both lists come from the same file, yet a record is good only for the list that filled it in.
TEST_F(SetupApi, RecordsAreCheckedAgainstTheirList) {
    HDEVINFO list = OpenSerialPorts();
    HDEVINFO otherList = OpenSerialPorts();
    SP_DEVINFO_DATA record = Record();
    ASSERT_TRUE(SetupDiEnumDeviceInfo(list, 0, &record));

    SP_DEVINFO_DATA wrongSize = Record();
    wrongSize.cbSize = 28;
    EXPECT_FALSE(SetupDiEnumDeviceInfo(list, 0, &wrongSize));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetupDiEnumDeviceInfo(list, 0, nullptr));

    WCHAR text[128];
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(otherList, &record, SPDRP_DEVICEDESC, nullptr,
                                                   reinterpret_cast<BYTE*>(text), sizeof(text), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // With four devices counted from 0 the last is 3, so 4 is the first number out of range; a
    // longer fixture file would need a larger one here.
    SP_DEVINFO_DATA pastTheEnd = record;
    pastTheEnd.DevInst = 4;
    EXPECT_EQ(SetupDiOpenDevRegKey(list, &pastTheEnd, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE),
              INVALID_HANDLE_VALUE);

    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(otherList));
    // A destroyed list's handle must be recognised as dead, both by a second destroy and by an
    // enumeration with a record that was once good.
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(list));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetupDiEnumDeviceInfo(list, 0, &record));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(INVALID_HANDLE_VALUE));
}

TEST_F(SetupApi, BuffersAreSizedAndNeverOverrun) {
    HDEVINFO list = OpenSerialPorts();
    SP_DEVINFO_DATA record = Record();
    ASSERT_TRUE(SetupDiEnumDeviceInfo(list, 0, &record));
    HKEY key = SetupDiOpenDevRegKey(list, &record, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    ASSERT_NE(key, INVALID_HANDLE_VALUE);
    // sizeof of a wide literal includes the terminating null: 11 characters, or 44 bytes where
    // wchar_t takes four.
    const DWORD portBytes = sizeof(L"/dev/pts/7");

    DWORD size = 0;
    // With no data buffer the query succeeds and only reports the size; the lower-case name shows
    // that value names match regardless of case.
    EXPECT_EQ(RegQueryValueExW(key, L"portname", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_EQ(size, portBytes);
    // The x filling reveals a partial copy: the value does not fit, so the call may only set the
    // size.
    WCHAR small[4] = {L'x', L'x', L'x', L'x'};
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExW(key, L"PortName", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              static_cast<LONG>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, portBytes);
    EXPECT_EQ(std::wstring(small, 4), L"xxxx");
    EXPECT_EQ(RegQueryValueExW(key, L"FriendlyName", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"PortName", &reserved, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));

    DWORD needed = 0;
    const DWORD descriptionBytes = sizeof(L"HUAWEI Mobile Connect - 3G PC UI Interface");
    // Unlike the registry query, asking for a property's size with a null buffer counts as a
    // failure, though needed is still filled in.
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(list, &record, SPDRP_DEVICEDESC, nullptr, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(needed, descriptionBytes);
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(list, &record, SPDRP_DEVICEDESC, nullptr,
                                                   reinterpret_cast<BYTE*>(small), sizeof(small), &needed));
    EXPECT_EQ(std::wstring(small, 4), L"xxxx");

    EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_EQ(RegCloseKey(key), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegQueryValueExW(key, L"PortName", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
}

TEST_F(SetupApi, DeviceKeysAreReadOnly) {
    HDEVINFO list = OpenSerialPorts();
    SP_DEVINFO_DATA record = Record();
    ASSERT_TRUE(SetupDiEnumDeviceInfo(list, 0, &record));
    // Asking for write access next to KEY_QUERY_VALUE must fail the whole open instead of being
    // cut down to read access.
    const REGSAM setValue = 0x0002;
    EXPECT_EQ(SetupDiOpenDevRegKey(list, &record, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE | setValue),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
}

// This machine's own ports: whatever udev has, the enumeration works and the listed devices come
// after them.
TEST_F(SetupApi, UdevDevicesComeFirstAndNeverFail) {
    ScopedUdevSource udev(true);
    std::vector<ListedDevice> all = ListDevices();
    // This overrides the fixture's list, so the second reading holds udev's ports alone, while the
    // first held them plus the file's four.
    ScopedDeviceList noList("");
    std::vector<ListedDevice> machine = ListDevices();

    // ASSERT rather than EXPECT, because std::equal and the index below would read past the end of
    // a shorter list.
    ASSERT_EQ(all.size(), machine.size() + 4);
    EXPECT_TRUE(std::equal(machine.begin(), machine.end(), all.begin()));
    EXPECT_EQ(all[machine.size()].first, L"/dev/pts/7");
    for (const auto& [port, description] : machine) {
        EXPECT_FALSE(port.empty());
        EXPECT_EQ(port.find(L'/'), std::wstring::npos) << "udev ports are tty names";
        EXPECT_FALSE(description.empty());
    }
}

}  // namespace
