#include "dialup/Dialup.h"
#include "win32/messages.h"

std::atomic<HRASCONN> g_hRasConn{nullptr};
std::atomic<CWnd*> g_pDialOwner{nullptr};
std::atomic<BOOL> g_bConnected{FALSE};
std::atomic<BOOL> g_bDialing{FALSE};

void PostDialProgress(RASCONNSTATE state, DWORD error) {
    // Without a modem driver no window has loaded the phonebook; the report then has no receiver.
    CWnd* owner = g_pDialOwner;
    if (owner == nullptr) {
        return;
    }
    PostMessageW(owner->GetSafeHwnd(), WM_DIAL_PROGRESS, static_cast<WPARAM>(state),
                 static_cast<LPARAM>(error));
}
