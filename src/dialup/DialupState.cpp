#include <mutex>

#include "dialup/Dialup.h"
#include "win32/Messages.h"

std::atomic<HRASCONN> g_hRasConn{nullptr};
std::atomic<CWnd*> g_pDialOwner{nullptr};
std::atomic<BOOL> g_bConnected{FALSE};
std::atomic<BOOL> g_bDialing{FALSE};

namespace {

// Held from reading the owner until its message is posted, and while the owner is released: a
// report that read the owner just before its window went cannot reach the window after it has gone.
std::mutex g_ownerLock;

}  // namespace

void PostDialProgress(RASCONNSTATE state, DWORD error) {
    std::lock_guard hold(g_ownerLock);
    // Without a modem driver no window has loaded the phonebook; once the window has gone there is
    // nobody to tell. The report then has no receiver.
    const CWnd* owner = g_pDialOwner;
    if (owner == nullptr) {
        return;
    }
    PostMessageW(owner->GetSafeHwnd(), WM_DIAL_PROGRESS, static_cast<WPARAM>(state),
                 static_cast<LPARAM>(error));
}

void ReleaseDialOwner(const CWnd* owner) {
    std::lock_guard hold(g_ownerLock);
    // A window that has already been replaced as owner leaves its successor alone.
    if (g_pDialOwner == owner) {
        g_pDialOwner = nullptr;
    }
}
