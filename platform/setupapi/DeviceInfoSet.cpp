// The device lists and device keys behind HDEVINFO and HKEY, kept in the layer's handle table.
#include <cstring>
#include <cwctype>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "setupapi/DeviceListFile.h"
#include "setupapi/SetupApi.h"
#include "setupapi/UdevDevices.h"
#include "win32/detail/Object.h"

namespace tovisk::setupapi {
namespace {

// Serves serial port discovery as a read-only snapshot. SetupDiGetClassDevsW collects the devices
// once into an immutable list and hands out a handle. Enumeration then fills records that hold
// only an index and that handle, and the property and key calls turn such a record back into a
// device. A key opened from a record carries its own copy of the port name, so it stays readable
// after the list is destroyed. List and key handles are each released by their own call, and
// devices that appear later show up only in a new list.
class DeviceList : public win32::detail::Object {
public:
    explicit DeviceList(std::vector<SerialDevice> devices) : m_devices(std::move(devices)) {}
    const std::vector<SerialDevice>& Devices() const { return m_devices; }

private:
    const std::vector<SerialDevice> m_devices;
};

// A device's hardware key; its one value is "PortName".
class DeviceKey : public win32::detail::Object {
public:
    explicit DeviceKey(std::wstring portName) : m_portName(std::move(portName)) {}
    const std::wstring& PortName() const { return m_portName; }

private:
    const std::wstring m_portName;
};

// Devices from udev come first, then those of the list file, and this order becomes the member
// index callers enumerate by. Nothing is merged: a port reported by both sources appears twice.
std::vector<SerialDevice> CollectDevices() {
    std::vector<SerialDevice> devices;
    if (UdevSourceEnabled()) {
        devices = ListUdevDevices();
    }
    if (const std::string listPath = DeviceListPath(); !listPath.empty()) {
        std::vector<SerialDevice> listed = ReadDeviceListFile(listPath);
        devices.insert(devices.end(), std::make_move_iterator(listed.begin()),
                       std::make_move_iterator(listed.end()));
    }
    return devices;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The device a record stands for, copied so that a list destroyed meanwhile cannot be read.
std::optional<SerialDevice> FindDevice(HDEVINFO deviceInfoSet, const SP_DEVINFO_DATA* record) {
    auto list = win32::detail::LookupAs<DeviceList>(deviceInfoSet);
    if (!list) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    // Reserved holds the handle of the list that filled the record, so a record from another list
    // is refused even when its index would fit this one. DevInst is that index and must be below
    // the device count.
    if (record == nullptr || record->cbSize != sizeof(SP_DEVINFO_DATA) ||
        record->Reserved != reinterpret_cast<ULONG_PTR>(deviceInfoSet) ||
        record->DevInst >= list->Devices().size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    return list->Devices()[record->DevInst];
}

// Copies text with its terminating null as REG_SZ bytes when the buffer holds it; `needed` is
// always the byte count.
bool CopyText(const std::wstring& text, BYTE* buffer, DWORD bufferSize, DWORD& needed) {
    // The size is in bytes, not characters: "ttyUSB0" needs (7 + 1) * sizeof(WCHAR), which is 32
    // with Linux's four-byte wchar_t.
    needed = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
    // A short buffer is left untouched rather than given a truncated text.
    if (buffer == nullptr || bufferSize < needed) {
        return false;
    }
    std::memcpy(buffer, text.c_str(), needed);
    return true;
}

// Registry value names ignore case.
bool SameValueName(LPCWSTR name, std::wstring_view expected) {
    // The name must not be null, since the view measures its length; RegQueryValueExW tests for
    // that first.
    std::wstring_view given(name);
    if (given.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (std::towlower(given[i]) != std::towlower(expected[i])) {
            return false;
        }
    }
    return true;
}

HKEY InvalidKey() {
    return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace tovisk::setupapi

using namespace tovisk::win32;
using namespace tovisk::setupapi;

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND /*parent*/, DWORD flags) {
    constexpr DWORD kKnownFlags = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE;
    if (classGuid == nullptr || enumerator != nullptr || (flags & ~kKnownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Another class, or a call without DIGCF_DEVICEINTERFACE, still succeeds but yields an empty
    // list, whose handle has to be destroyed like any other.
    bool serialPorts = (flags & DIGCF_DEVICEINTERFACE) != 0 && *classGuid == GUID_DEVINTERFACE_COMPORT;
    std::vector<SerialDevice> devices = serialPorts ? CollectDevices() : std::vector<SerialDevice>{};
    return detail::RegisterObject(std::make_shared<DeviceList>(std::move(devices)));
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO deviceInfoSet, DWORD memberIndex, SP_DEVINFO_DATA* deviceInfoData) {
    auto list = detail::LookupAs<DeviceList>(deviceInfoSet);
    if (!list) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (deviceInfoData == nullptr || deviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // This ends the caller's loop: with two devices, indexes 0 and 1 succeed and 2 reports
    // ERROR_NO_MORE_ITEMS.
    if (memberIndex >= list->Devices().size()) {
        return Fail(ERROR_NO_MORE_ITEMS);
    }
    deviceInfoData->ClassGuid = GUID_DEVINTERFACE_COMPORT;
    deviceInfoData->DevInst = memberIndex;
    // Ties the record to this list; FindDevice compares it with the handle passed in later calls.
    deviceInfoData->Reserved = reinterpret_cast<ULONG_PTR>(deviceInfoSet);
    return TRUE;
}

HKEY SetupDiOpenDevRegKey(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData, DWORD scope,
                          DWORD /*hwProfile*/, DWORD keyType, REGSAM samDesired) {
    std::optional<SerialDevice> device = FindDevice(deviceInfoSet, deviceInfoData);
    if (!device) {
        return InvalidKey();
    }
    if (scope != DICS_FLAG_GLOBAL || keyType != DIREG_DEV) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return InvalidKey();
    }
    // Device keys here are a read-only view of what the sources reported.
    if ((samDesired & ~KEY_QUERY_VALUE) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return InvalidKey();
    }
    return reinterpret_cast<HKEY>(detail::RegisterObject(std::make_shared<DeviceKey>(device->portName)));
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    auto deviceKey = detail::LookupAs<DeviceKey>(key);
    if (!deviceKey) {
        return ERROR_INVALID_HANDLE;
    }
    // Registry calls hand their error back as the result and leave the last error alone, unlike
    // the SetupDi functions here.
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (valueName == nullptr || !SameValueName(valueName, L"PortName")) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr) {
        *type = REG_SZ;
    }
    // With neither a buffer nor a size, the call only tells whether the value exists and what type
    // it has.
    if (dataSize == nullptr) {
        return ERROR_SUCCESS;
    }
    DWORD needed = 0;
    bool copied = CopyText(deviceKey->PortName(), data, *dataSize, needed);
    *dataSize = needed;
    // A null buffer is a size query and succeeds with the byte count in dataSize; a buffer that is
    // too small gets the same count but an error.
    return copied || data == nullptr ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER;
}

LONG RegCloseKey(HKEY key) {
    // The typed lookup comes first so that a device list's handle passed here is refused instead
    // of being unregistered.
    if (!detail::LookupAs<DeviceKey>(key)) {
        return ERROR_INVALID_HANDLE;
    }
    detail::UnregisterObject(key);
    return ERROR_SUCCESS;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData,
                                       DWORD property, DWORD* propertyRegDataType, BYTE* propertyBuffer,
                                       DWORD propertyBufferSize, DWORD* requiredSize) {
    std::optional<SerialDevice> device = FindDevice(deviceInfoSet, deviceInfoData);
    if (!device) {
        return FALSE;
    }
    // A null buffer is accepted only with size 0, which asks for the required size.
    if (property != SPDRP_DEVICEDESC || (propertyBuffer == nullptr && propertyBufferSize != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (propertyRegDataType != nullptr) {
        *propertyRegDataType = REG_SZ;
    }
    DWORD needed = 0;
    bool copied = CopyText(device->description, propertyBuffer, propertyBufferSize, needed);
    if (requiredSize != nullptr) {
        *requiredSize = needed;
    }
    // Here a size query also ends in FALSE with ERROR_INSUFFICIENT_BUFFER, so callers read
    // requiredSize after that error.
    return copied ? TRUE : Fail(ERROR_INSUFFICIENT_BUFFER);
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO deviceInfoSet) {
    if (!detail::LookupAs<DeviceList>(deviceInfoSet)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    detail::UnregisterObject(deviceInfoSet);
    return TRUE;
}
