// The Connect button and the display of dial progress.
#include "ui/MyToviskDlg.h"

void CMyToviskDlg::OnBnClickedConnect() {}

LRESULT CMyToviskDlg::OnDialProgress(WPARAM /*state*/, LPARAM /*error*/) {
    return 0;
}

void CMyToviskDlg::ReportDialError(DWORD /*error*/) {}
