// Dialogs built from the program's dialog templates.
//
// Modal: DoModal creates the window, sends WM_INITDIALOG (OnInitDialog, which binds the controls
// through DoDataExchange), shows it with its owner disabled, and runs a nested event loop until
// EndDialog; then it destroys the window (WM_DESTROY) and returns EndDialog's result. Dialogs nest:
// a modal dialog opened from a handler runs its own loop inside the caller's.
// Modeless: Create makes the window and sends WM_INITDIALOG; it shows only if its template says
// WS_VISIBLE, and EndDialog only hides it.
// Standard commands: IDOK runs OnOK, IDCANCEL OnCancel (Escape and the close box give IDCANCEL);
// both end the dialog. A close request (WM_CLOSE) that no handler takes posts IDCANCEL behind the
// messages already queued, so they are handled before the dialog ends.
#pragma once

#include <memory>

#include "mfc/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct ModalLoop;
    HWND CreateFromTemplate(UINT templateId, CWnd* parent);

    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nModalResult = -1;
    std::unique_ptr<ModalLoop> m_pLoop;
};
