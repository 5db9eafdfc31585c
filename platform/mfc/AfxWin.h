// The whole framework in one include, for the system's window classes.
#pragma once

#include "gdi/Gdi32.h"
#include "mfc/Controls.h"
#include "mfc/DC.h"
#include "mfc/DataExchange.h"
#include "mfc/Dialog.h"
#include "mfc/Menu.h"
#include "mfc/WinApp.h"
#include "mfc/Wnd.h"
#include "user32/User32.h"
