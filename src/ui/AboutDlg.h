// The About box: the application icon, the name and version, and OK.
#pragma once

#include "mfc/AfxWin.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* dx) override;

    DECLARE_MESSAGE_MAP()
};
