// Auto-hide, the tray icon's clicks and the tray menu's commands.
#include "ui/MyToviskDlg.h"

void CMyToviskDlg::OnTimer(UINT_PTR id) {
    CDialog::OnTimer(id);
}

void CMyToviskDlg::OnMouseMove(UINT flags, CPoint point) {
    CDialog::OnMouseMove(flags, point);
}

void CMyToviskDlg::OnMouseLeave() {
    CDialog::OnMouseLeave();
}

void CMyToviskDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
}

LRESULT CMyToviskDlg::OnTrayNotify(WPARAM /*id*/, LPARAM /*mouseMessage*/) {
    return 0;
}

void CMyToviskDlg::OnTrayShow() {}

void CMyToviskDlg::OnTrayHistory() {}

void CMyToviskDlg::OnTrayAbout() {}

void CMyToviskDlg::OnTrayExit() {}

void CMyToviskDlg::OnTrayTraffic() {}
