// The clock of the reconnect wait: a timer of the main window that ticks once a second. Tests turn
// the timer off and tick by sending WM_TIMER with RECONNECT_TIMER themselves, so that no test waits.
#pragma once

#include "win32/Types.h"

inline constexpr UINT_PTR RECONNECT_TIMER = 3;
inline constexpr UINT RECONNECT_TICK_MS = 1000;

void SetReconnectTimerEnabled(bool enabled);
