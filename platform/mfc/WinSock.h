// Windows Sockets as far as the system uses it: a start-up that must give version 1.1. Nothing here
// opens a socket; the layer only keeps the count of start-ups.
#pragma once

#include "win32/Types.h"

constexpr WORD MAKEWORD(int low, int high) {
    return static_cast<WORD>((low & 0xFF) | ((high & 0xFF) << 8));
}

inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

// 0 and version 1.1 in `data` for a request of 1.1 or later; WSAVERNOTSUPPORTED for an earlier one.
int WSAStartup(WORD requested, WSADATA* data);
// 0, or SOCKET_ERROR (-1) without a matching WSAStartup.
int WSACleanup();

namespace tovisk::mfc {

// For tests: the next WSAStartup calls fail with `error` (0 brings success back).
void SetSocketStartupError(int error);
// How many WSAStartup calls are not matched by WSACleanup.
int SocketStartupCount();

}  // namespace tovisk::mfc
