// The sockets start-up the framework asks for, with a count of start-ups and a failure a test can
// choose.
#include <atomic>

#include "mfc/WinSock.h"

namespace {

std::atomic<int> g_startups{0};
std::atomic<int> g_failure{0};

}  // namespace

int WSAStartup(WORD requested, WSADATA* data) {
    if (const int error = g_failure.load(); error != 0) {
        return error;
    }
    // Versions are major in the low byte, minor in the high byte.
    const int major = requested & 0xFF;
    const int minor = requested >> 8;
    if (data == nullptr || major < 1 || (major == 1 && minor < 1)) {
        return WSAVERNOTSUPPORTED;
    }
    data->wVersion = MAKEWORD(1, 1);
    data->wHighVersion = MAKEWORD(1, 1);
    ++g_startups;
    return 0;
}

int WSACleanup() {
    int count = g_startups.load();
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
    }
    return count > 0 ? 0 : -1;
}

namespace tovisk::mfc {

void SetSocketStartupError(int error) {
    g_failure = error;
}

int SocketStartupCount() {
    return g_startups.load();
}

}  // namespace tovisk::mfc
