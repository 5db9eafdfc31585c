// The dial-up service: phonebook entries, asynchronous dialing with a progress notifier, hang-up,
// connection status and statistics, and the texts of its error codes.
//
// Behind the calls sits one of two backends, chosen through ras/RasBackend.h (the program does so
// from TOVISK_DIALUP): pppd, with the pppd peer files as the phonebook, or a simulated service.
// Records carry our own dwSize (their sizeof), which every call checks.
#pragma once

#include <atomic>

#include "win32/Errors.h"
#include "win32/Types.h"

struct HRASCONN__;
using HRASCONN = HRASCONN__*;

inline constexpr int RAS_MaxEntryName = 256;
inline constexpr int RAS_MaxPhoneNumber = 128;
inline constexpr int RAS_MaxCallbackNumber = 128;
inline constexpr int UNLEN = 256;
inline constexpr int PWLEN = 256;
inline constexpr int DNLEN = 15;

enum RASCONNSTATE : DWORD {
    RASCS_OpenPort = 0,
    RASCS_PortOpened = 1,
    RASCS_ConnectDevice = 2,
    RASCS_DeviceConnected = 3,
    RASCS_AllDevicesConnected = 4,
    RASCS_Authenticate = 5,
    RASCS_AuthNotify = 6,
    RASCS_AuthRetry = 7,
    RASCS_AuthCallback = 8,
    RASCS_AuthChangePassword = 9,
    RASCS_AuthProject = 10,
    RASCS_AuthLinkSpeed = 11,
    RASCS_AuthAck = 12,
    RASCS_ReAuthenticate = 13,
    RASCS_Authenticated = 14,
    RASCS_RetryAuthentication = 0x1001,
    RASCS_Connected = 0x2000,
    RASCS_Disconnected = 0x2001,
};

struct RASENTRYNAMEW {
    DWORD dwSize;
    WCHAR szEntryName[RAS_MaxEntryName + 1];
};

struct RASDIALPARAMSW {
    DWORD dwSize;
    WCHAR szEntryName[RAS_MaxEntryName + 1];
    WCHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
    WCHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
    WCHAR szUserName[UNLEN + 1];
    WCHAR szPassword[PWLEN + 1];
    WCHAR szDomain[DNLEN + 1];
    DWORD dwSubEntry;
    ULONG_PTR dwCallbackId;
};

struct RASCONNSTATUSW {
    DWORD dwSize;
    RASCONNSTATE rasconnstate;
    DWORD dwError;
};

// The byte counts are 64 bits wide in this record of ours: a fast link passes 4 GiB in one
// session, and a 32-bit count would wrap and give the History a wrong total. The field names are
// the ones the system reads.
struct RAS_STATS {
    DWORD dwSize;
    ULONGLONG dwBytesXmited;
    ULONGLONG dwBytesRcved;
    DWORD dwConnectDuration;
};

// No dial extensions are supported; callers pass null.
struct RASDIALEXTENSIONS;

// Notifier type 0. Called on the service's own thread, once per progress state, until
// RASCS_Connected or a non-zero error; a link that later ends by itself is reported once more
// as RASCS_Disconnected. Never called again after a successful RasHangUpW. The message number
// carries nothing here and is always 0.
using RasDialFunc = void (*)(UINT message, RASCONNSTATE state, DWORD error);

// Error codes of the service's own numbering.
inline constexpr DWORD ERROR_BUFFER_TOO_SMALL = 603;
inline constexpr DWORD ERROR_DEVICE_DOES_NOT_EXIST = 608;
inline constexpr DWORD ERROR_CANNOT_OPEN_PHONEBOOK = 621;
inline constexpr DWORD ERROR_CANNOT_FIND_PHONEBOOK_ENTRY = 623;
inline constexpr DWORD ERROR_DISCONNECTION = 628;
inline constexpr DWORD ERROR_REMOTE_DISCONNECTION = 629;
inline constexpr DWORD ERROR_USER_DISCONNECTION = 631;
inline constexpr DWORD ERROR_INVALID_SIZE = 632;
inline constexpr DWORD ERROR_PORT_NOT_AVAILABLE = 633;
inline constexpr DWORD ERROR_FROM_DEVICE = 651;
inline constexpr DWORD ERROR_LINE_BUSY = 676;
inline constexpr DWORD ERROR_NO_ANSWER = 678;
inline constexpr DWORD ERROR_NO_CARRIER = 679;
inline constexpr DWORD ERROR_NO_DIALTONE = 680;
inline constexpr DWORD ERROR_AUTHENTICATION_FAILURE = 691;
inline constexpr DWORD ERROR_PPP_TIMEOUT = 718;
inline constexpr DWORD ERROR_IDLE_DISCONNECTED = 828;

// Codes of this layer for what the service's numbering has no word for. An exit status N of pppd
// without a better code is ERROR_PPPD_EXIT_BASE + N, a signal S that ended it
// ERROR_PPPD_SIGNAL_BASE + S; their texts name the number.
inline constexpr DWORD ERROR_PPPD_EXIT_BASE = 20000;
inline constexpr DWORD ERROR_NO_KERNEL_PPP = ERROR_PPPD_EXIT_BASE + 4;
inline constexpr DWORD ERROR_PPPD_SIGNAL_BASE = 20300;
inline constexpr DWORD ERROR_PPPD_NOT_STARTED = 20400;
inline constexpr DWORD ERROR_PASSWORD_TOO_LONG = 20401;
inline constexpr DWORD ERROR_STATISTICS_UNAVAILABLE = 20402;
inline constexpr DWORD ERROR_PLUGIN_NEEDS_PEER_FILE = 20403;
inline constexpr DWORD ERROR_PPPD_STATUS_LOST = 20404;
inline constexpr DWORD ERROR_PEER_HAS_DEMAND = 20405;
inline constexpr DWORD ERROR_PEERS_FOLDER_NEEDS_ROOT = 20406;
inline constexpr DWORD ERROR_PPPD_NOT_PERMITTED = 20407;

// Lists the entries of the default phonebook (phonebook null, reserved null). With a null buffer,
// or one smaller than the entries need: ERROR_BUFFER_TOO_SMALL with *byteSize and *entryCount set
// to what a second call needs (0 and 0, with result 0, for an empty phonebook). Otherwise 0 and one
// record per entry, in the service's order; every record gets dwSize.
DWORD RasEnumEntriesW(LPCWSTR reserved, LPCWSTR phonebook, RASENTRYNAMEW* entries, DWORD* byteSize,
                      DWORD* entryCount);

// Starts dialing the entry named in `parameters` (notifier type 0 only) and returns at once: 0 when
// the dial has started and its handle is in *connection, an error code when it has not.
DWORD RasDialW(RASDIALEXTENSIONS* extensions, LPCWSTR phonebook, RASDIALPARAMSW* parameters,
               DWORD notifierType, LPVOID notifier, HRASCONN* connection);
// The same for a handle that the notifier's thread reads too: the handle is stored before the
// first notification can run.
DWORD RasDialW(RASDIALEXTENSIONS* extensions, LPCWSTR phonebook, RASDIALPARAMSW* parameters,
               DWORD notifierType, LPVOID notifier, std::atomic<HRASCONN>* connection);

// 0: the connection is being ended, no notification follows, and the handle is no longer valid.
DWORD RasHangUpW(HRASCONN connection);

// The text of a code in a buffer of `size` characters; a code this layer does not know gets a
// generic text with its number. ERROR_INSUFFICIENT_BUFFER when the text does not fit.
DWORD RasGetErrorStringW(UINT error, LPWSTR buffer, DWORD size);

// The state the connection last reported, and its error code.
DWORD RasGetConnectStatusW(HRASCONN connection, RASCONNSTATUSW* status);

// Bytes sent and received and milliseconds connected, counted from the moment it came up.
DWORD RasGetConnectionStatistics(HRASCONN connection, RAS_STATS* statistics);
