// A link an earlier run of the program left up (the window closed with "Disconnect on exit?"
// answered No, or the program killed): taken on when the phonebook is loaded, shown connected,
// and recorded from its own start.
#include <mutex>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "ras/PppdRas.h"

namespace {

std::mutex g_startLock;
// The start of the link taken on, until the window stamps its connection with it.
std::optional<SYSTEMTIME> g_earlierStart;

}  // namespace

void TakeOnEarlierConnection() {
    if (g_hRasConn != nullptr || g_bDialing) {
        return;
    }
    SYSTEMTIME started{};
    std::lock_guard hold(g_startLock);
    if (tovisk::ras::pppd::AdoptEarlierLink(&RasDialCallback, &g_hRasConn, &started)) {
        g_earlierStart = started;
        CLog::Instance()->Write(L"Info : Connection of an earlier run taken on\n");
    }
}

void GetConnectTime(SYSTEMTIME* time) {
    std::lock_guard hold(g_startLock);
    if (g_earlierStart) {
        *time = *std::exchange(g_earlierStart, std::nullopt);
        return;
    }
    GetSystemTime(time);
}
