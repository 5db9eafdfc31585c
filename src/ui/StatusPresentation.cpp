// The display of the modem's status reports.
#include "ui/MyToviskDlg.h"

LRESULT CMyToviskDlg::OnModemStatus(WPARAM /*code*/, LPARAM /*payload*/) {
    return 0;
}
