#include "dialup/Dialup.h"

int HangUp() {
    if (RasHangUpW(g_hRasConn) != 0) {
        return 0;
    }
    g_hRasConn = nullptr;
    // A dial under way ends with its connection, so the next Connect dials again.
    g_bDialing = FALSE;
    g_bConnected = FALSE;
    PostDialProgress(RASCS_Disconnected, 0);
    return 1;
}
