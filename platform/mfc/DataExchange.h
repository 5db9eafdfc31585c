// Dialog data exchange: DoDataExchange binds a dialog's controls to its members.
#pragma once

#include "mfc/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds `control` to the dialog's control `id` the first time (its messages then go to the object's
// message map, so a class such as a custom label paints it); later exchanges leave it bound. A
// template without that control is a fault of the program: it is reported on standard error and
// the object stays unbound.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
