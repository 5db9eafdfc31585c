#include "base/StopRequest.h"

#include <atomic>
#include <mutex>

namespace {

// Held while the callback runs, so that replacing it waits for a call under way, and while a
// request is noted, so that each request reaches exactly one callback once.
std::mutex g_lock;
std::function<void()> g_callback;
bool g_requested = false;
// Read without the lock by loops that only look.
std::atomic<bool> g_stopRequested = false;

}  // namespace

HANDLE StopEvent() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

bool IsStopRequested() {
    return g_stopRequested;
}

void RequestStop() {
    std::lock_guard hold(g_lock);
    // A second Ctrl+C must not ask the window to close again while it is closing.
    if (g_requested) {
        return;
    }
    g_requested = true;
    g_stopRequested = true;
    SetEvent(StopEvent());
    if (g_callback) {
        g_callback();
    }
}

void SetStopCallback(std::function<void()> callback) {
    std::lock_guard hold(g_lock);
    g_callback = std::move(callback);
    if (g_requested && g_callback) {
        g_callback();
    }
}

void ResetStopRequest() {
    std::lock_guard hold(g_lock);
    ResetEvent(StopEvent());
    g_requested = false;
    g_stopRequested = false;
    g_callback = nullptr;
}
