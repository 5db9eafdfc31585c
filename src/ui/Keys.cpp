// The keys of the main window. Escape never ends the program: it hides the window where the tray
// brings it back, and otherwise asks to close, as the close box does (with "Disconnect on exit?"
// while connected). Enter in the user name or password presses Connect; elsewhere it does nothing,
// since the window has no OK to give.
#include "res/resource.h"
#include "shell/ShellApi.h"
#include "ui/MyToviskDlg.h"

void CMyToviskDlg::OnOK() {
    const HWND focus = ::GetFocus();
    const bool login = focus != nullptr && (focus == m_userName.m_hWnd || focus == m_password.m_hWnd);
    if (login && m_connect.IsWindowEnabled() != FALSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONNECT, BN_CLICKED),
                    reinterpret_cast<LPARAM>(m_connect.m_hWnd));
    }
}

void CMyToviskDlg::OnCancel() {
    // The close request's own Cancel, queued by the framework's close handling, ends the window.
    if (m_bClosing) {
        CDialog::OnCancel();
    } else if (tovisk::shell::NotificationAreaAvailable()) {
        ShowWindow(SW_HIDE);
    } else {
        SendMessage(WM_CLOSE);
    }
}
