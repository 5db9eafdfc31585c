#include <mutex>

#include "dialup/Dialup.h"

namespace {

// Set by the driver's thread, read by the GUI thread's dial.
std::mutex g_portLock;
std::wstring g_controlPort;

}  // namespace

void SetDialControlPort(const std::wstring& portName) {
    std::lock_guard hold(g_portLock);
    g_controlPort = portName;
}

std::wstring DialControlPort() {
    std::lock_guard hold(g_portLock);
    return g_controlPort;
}
