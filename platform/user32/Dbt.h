// Notices of serial devices coming and going, sent to a window as WM_DEVICECHANGE: the window asks
// for them with RegisterDeviceNotificationW and the serial-port interface class. The GUI's event
// loop watches the device sources (udev's tty events and the device-list file, as
// SetupDiGetClassDevsW lists them) through one descriptor, so nothing runs while nothing changes.
// GUI thread only.
#pragma once

#include "setupapi/SetupApi.h"
#include "win32/Messages.h"

inline constexpr UINT WM_DEVICECHANGE = 0x0219;

// WM_DEVICECHANGE's wParam; lParam points to a DEV_BROADCAST_DEVICEINTERFACE_W naming the port,
// valid while the message is handled.
inline constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
inline constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
// A device came that brings no port yet (a stick in storage mode); lParam is 0.
inline constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;

inline constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;
inline constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;

// The filter a window registers with (dbcc_name unused), and the record its notices carry.
struct DEV_BROADCAST_DEVICEINTERFACE_W {
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    LPCWSTR dbcc_name;  // the port name, as its PortName value gives it
};

using HDEVNOTIFY = void*;

// `recipient` is a window of the calling thread; the filter a DEV_BROADCAST_DEVICEINTERFACE_W of
// GUID_DEVINTERFACE_COMPORT with dbcc_size its sizeof. From then on, each port that a device source
// adds sends DBT_DEVICEARRIVAL and each one it takes away DBT_DEVICEREMOVECOMPLETE, after the
// removals of the same change; a stick in storage mode that comes sends DBT_DEVNODES_CHANGED. Null with
// ERROR_INVALID_PARAMETER for another filter or flags.
HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags);
// No notice of the registration is sent after this, also when it is called from a handler of one.
BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);
