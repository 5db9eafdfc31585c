// Whether the auto-hide may hide the window now. A person at work in it keeps it up: it does not
// hide within five seconds of a key typed or a click, nor while one of its boxes, its dialogs (the
// SIM card's PIN) or a combo box's list is open, where the pointer has left the window for the
// list or the dialog but not the work.
#include "ui/MyToviskDlg.h"
#include "win32/Kernel.h"

UINT CMyToviskDlg::AutoHideWait() const {
    // A box or a modal dialog of the window takes its input while it is open.
    if (IsWindowEnabled() == FALSE || m_pSimPinDlg != nullptr || m_mode.GetDroppedState() != FALSE ||
        m_band.GetDroppedState() != FALSE || m_profile.GetDroppedState() != FALSE) {
        return AUTOHIDE_PERIOD_MS;
    }
    LASTINPUTINFO input{sizeof(LASTINPUTINFO), 0};
    if (GetLastInputInfo(&input) != FALSE) {
        const DWORD since = GetTickCount() - input.dwTime;
        if (since < AUTOHIDE_PERIOD_MS) {
            return AUTOHIDE_PERIOD_MS - since;
        }
    }
    return 0;
}
