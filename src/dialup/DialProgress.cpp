#include "dialup/Dialup.h"

void RasDialCallback(UINT /*message*/, RASCONNSTATE state, DWORD error) {
    if (state == RASCS_Connected) {
        g_bConnected = TRUE;
        g_bDialing = FALSE;
    }
    if (state == RASCS_Disconnected) {
        g_bConnected = FALSE;
        g_hRasConn = nullptr;
        g_bDialing = FALSE;
    }
    // A failed dial is hung up at once, which ends it and releases the service's handle.
    const HRASCONN connection = g_hRasConn;
    if (error != 0 && connection != nullptr) {
        RasHangUpW(connection);
        g_hRasConn = nullptr;
        g_bDialing = FALSE;
        g_bConnected = FALSE;
    }
    PostDialProgress(state, error);
}
