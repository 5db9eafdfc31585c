// CDialog: modal and modeless dialogs from templates, and the standard OK and Cancel commands.
#include "mfc/Dialog.h"

#include <QEventLoop>
#include <cstdio>

#include "mfc/DataExchange.h"
#include "mfc/WinApp.h"
#include "user32/detail/DialogWindow.h"
#include "user32/detail/ModalHook.h"
#include "user32/detail/ModalLoops.h"

namespace tovisk::user32::detail {

// Builds dialogs from templates and runs them. DoModal and Create share CreateFromTemplate; Create
// then returns, while DoModal disables the owner and waits in a nested event loop until EndDialog
// leaves it. The two meet through shared state: m_bModal selects what EndDialog does, m_bEnded
// records an end that may come before the loop starts, and m_nModalResult carries the answer back.
ModalHook& CurrentModalHook() {
    static ModalHook hook;
    return hook;
}

}  // namespace tovisk::user32::detail

// Exists only while DoModal waits, so a non-null m_pLoop tells EndDialog that there is a loop to
// leave.
struct CDialog::ModalLoop {
    QEventLoop loop;
};

// Escape and a close request also arrive as IDCANCEL, and Enter as IDOK when the dialog has no
// default button.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // A window still standing loses this object first, so its WM_DESTROY finds no half-gone class.
    if (m_hWnd != nullptr) {
        ::DestroyWindow(Detach());
    }
}

HWND CDialog::CreateFromTemplate(UINT templateId, CWnd* parent) {
    const tovisk::mfc::DialogTemplate* dialogTemplate =
        tovisk::user32::detail::FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr) {
        std::fprintf(stderr, "tovisk: no dialog template %u in the program's resources\n", templateId);
        return nullptr;
    }
    // One object stands for one window at a time; a second creation fails and leaves the first
    // window alone.
    if (m_hWnd != nullptr) {
        return nullptr;
    }
    const HWND window = tovisk::user32::detail::CreateDialogWindow(
        *dialogTemplate, parent != nullptr ? parent->m_hWnd : nullptr, *this);
    if (window != nullptr) {
        // Sent once all the template's controls have been made, so OnInitDialog can bind and fill
        // them.
        SendMessage(WM_INITDIALOG);
    }
    return window;
}

INT_PTR CDialog::DoModal() {
    m_bModal = true;
    m_bEnded = false;
    m_nModalResult = -1;
    // A modal dialog given no parent belongs to the application's main window, as on the platform.
    CWinApp* app = AfxGetApp();
    CWnd* ownerWnd = m_pParentWnd;
    // A dialog that is itself the main window must not become its own owner.
    if (ownerWnd == nullptr && app != nullptr && app->m_pMainWnd != this) {
        ownerWnd = app->m_pMainWnd;
    }
    if (CreateFromTemplate(m_nIDTemplate, ownerWnd) == nullptr) {
        m_bModal = false;
        return -1;
    }
    // As with the platform's modal dialogs, the owner takes no input until the dialog ends.
    HWND owner = ownerWnd != nullptr ? ownerWnd->m_hWnd : nullptr;
    // An owner that was already disabled, say by another modal dialog, is not enabled again at the
    // end.
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner) != FALSE;
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    const tovisk::user32::detail::ModalLoopScope running(this, [this] { EndDialog(IDCANCEL); });
    // A stopping program waits for nobody; its main window closes by its own close request.
    if (!m_bEnded && tovisk::user32::detail::EndsAtOnce(this)) {
        EndDialog(IDCANCEL);
    }
    // OnInitDialog may already have called EndDialog during creation; the dialog is then never
    // shown.
    if (!m_bEnded) {
        ShowWindow(SW_SHOW);
        if (const auto& hook = tovisk::user32::detail::CurrentModalHook()) {
            hook(*this);
        }
    }
    // Tested again because the hook may have ended the dialog. EndDialog would have found no loop
    // to leave then, and exec would wait for an exit that had already been asked for.
    if (!m_bEnded) {
        m_pLoop = std::make_unique<ModalLoop>();
        m_pLoop->loop.exec();
        m_pLoop.reset();
    }
    if (disableOwner) {
        ::EnableWindow(owner, TRUE);
    }
    // EndDialog only hides the window, so the handler that called it finishes before the window is
    // destroyed here.
    DestroyWindow();
    m_bModal = false;
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_bModal = false;
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    if (CreateFromTemplate(templateId, parent) == nullptr) {
        return FALSE;
    }
    const tovisk::mfc::DialogTemplate* dialogTemplate =
        tovisk::user32::detail::FindDialogTemplate(templateId);
    // The template cannot be null here, since CreateFromTemplate has just found it by the same id.
    if ((dialogTemplate->style & WS_VISIBLE) != 0) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    // A modeless dialog is only hidden; its window remains until something destroys it.
    if (!m_bModal) {
        ShowWindow(SW_HIDE);
        return;
    }
    m_bEnded = true;
    ShowWindow(SW_HIDE);
    if (m_pLoop) {
        m_pLoop->loop.exit(0);
    }
}

LRESULT CDialog::HandleInitDialog(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Binds a member to its control once: on later exchanges the member already has a window and is
// left as it is. A missing control, or one that cannot be subclassed, is reported on stderr and
// the member stays unbound.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd != nullptr) {
        return;
    }
    const HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (item == nullptr || control.SubclassWindow(item) == FALSE) {
        std::fprintf(stderr, "tovisk: dialog has no free control %d to bind\n", id);
    }
}
