// Serial device enumeration and the device-key registry calls the system uses to find its modem.
//
// A device list is a snapshot taken by SetupDiGetClassDevsW from two sources, in this order:
//   - udev: every tty with a parent device (USB serial and ACM ports, UARTs that exist). PortName
//     is the tty name ("ttyUSB2"); the description comes from DescribePort (PortDescription.h).
//     SetUdevSourceEnabled(false) leaves this source out, so tests see only the ports they list.
//   - the file SetDeviceListPath names (the program's TOVISK_SERIAL_DEVICES): lines
//     "port<TAB>description", the port an absolute path (a simulated modem's pseudo-terminal).
// A source that cannot be read adds no devices and never hides the other one.
#pragma once

#include "win32/Errors.h"
#include "win32/Messages.h"
#include "win32/Types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend bool operator==(const GUID&, const GUID&) = default;
};

// The serial-port device interface class, the only class this layer lists.
inline constexpr GUID GUID_DEVINTERFACE_COMPORT{
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

// A device list; INVALID_HANDLE_VALUE when it could not be created.
using HDEVINFO = void*;

// One device of a list. cbSize must be sizeof(SP_DEVINFO_DATA); the other fields are filled by
// SetupDiEnumDeviceInfo and tie the record to its list.
struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};

// An open device key; SetupDiOpenDevRegKey returns INVALID_HANDLE_VALUE (as an HKEY) on failure.
struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline constexpr DWORD DIGCF_PRESENT = 0x00000002;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x00000010;
inline constexpr DWORD DICS_FLAG_GLOBAL = 0x00000001;
inline constexpr DWORD DIREG_DEV = 0x00000001;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD SPDRP_DEVICEDESC = 0x00000000;

// Lists the present devices of the serial-port interface class. The class must be given and the
// flags must include DIGCF_DEVICEINTERFACE; another class gives an empty list. No enumerator
// filter is supported.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
// FALSE with ERROR_NO_MORE_ITEMS past the last device.
BOOL SetupDiEnumDeviceInfo(HDEVINFO deviceInfoSet, DWORD memberIndex, SP_DEVINFO_DATA* deviceInfoData);
// Opens the device's hardware key (DICS_FLAG_GLOBAL, DIREG_DEV) for reading; it holds "PortName".
HKEY SetupDiOpenDevRegKey(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData, DWORD scope,
                          DWORD hwProfile, DWORD keyType, REGSAM samDesired);
// Reads a value of a device key. Values are REG_SZ: wide text with its terminating null, sizes in
// bytes. A null data pointer asks for the size; a buffer too small gives ERROR_INSUFFICIENT_BUFFER
// with the size needed in *dataSize.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegCloseKey(HKEY key);
// Reads SPDRP_DEVICEDESC as REG_SZ; a buffer too small gives FALSE with ERROR_INSUFFICIENT_BUFFER
// and the size needed in *requiredSize.
BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO deviceInfoSet, SP_DEVINFO_DATA* deviceInfoData,
                                       DWORD property, DWORD* propertyRegDataType, BYTE* propertyBuffer,
                                       DWORD propertyBufferSize, DWORD* requiredSize);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO deviceInfoSet);
