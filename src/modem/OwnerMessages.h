// The private messages a driver sends its owner window besides WM_MODEM_STATUS (status_codes.h).
#pragma once

#include "win32/Types.h"

inline constexpr UINT WM_MODEM_REMOVED = 10027;

// Posted when the SIM wants something before the stick can register: wparam a SimRequest, lparam
// the attempts left, read back as (LONG)lParam, -1 when the stick does not say.
inline constexpr UINT WM_SIM_REQUEST = 10028;

enum SimRequest : UINT {
    SIM_PIN = 0,        // the SIM wants its PIN: answer with CModem::EnterPin
    SIM_WRONG_PIN = 1,  // the PIN sent was wrong, and the SIM wants it again
    SIM_PUK = 2,        // blocked after too many wrong PINs; lparam is -1, and no PUK is sent from here
};
