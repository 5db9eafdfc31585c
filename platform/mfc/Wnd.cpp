// CWnd's binding to window handles and its message dispatch: the part of the window class that
// needs no screen, so that code owning only message windows links without the GUI.
#include "mfc/Wnd.h"

#include "mfc/DataExchange.h"
#include "mfc/WinApp.h"
#include "mfc/detail/CurrentMessage.h"
#include "mfc/detail/WindowHost.h"

using tovisk::mfc::detail::HostOf;

CWnd::~CWnd() {
    // Drops the host's pointer to this object before it dies; the window itself lives on.
    UnsubclassWindow();
}

CWnd* CWnd::FromHandle(HWND window) {
    auto* host = HostOf(window);
    if (host == nullptr) {
        return nullptr;
    }
    // An unbound window gets the wrapper its host creates once and owns, so that pointer must not
    // be deleted or kept past the window.
    return host->bound != nullptr ? host->bound : host->Plain();
}

BOOL CWnd::SubclassWindow(HWND window) {
    auto* host = HostOf(window);
    // Binding is one to one: it fails if the window already has an object or this object already
    // has a window.
    if (host == nullptr || host->bound != nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    host->bound = this;
    m_hWnd = window;
    // Called last, when the host and the object already point at each other.
    host->Bound();
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    const HWND window = m_hWnd;
    auto* host = HostOf(window);
    // Only the object the host is bound to lets go of its handle; any other keeps m_hWnd. The
    // handle is returned in both cases.
    if (host != nullptr && host->bound == this) {
        host->bound = nullptr;
        m_hWnd = nullptr;
    }
    return window;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DispatchFromMap(message, wParam, lParam, result)) {
        return TRUE;
    }
    // Commands no window handles go on to the application object, as menus' commands do.
    CWinApp* app = AfxGetApp();
    // Reached only after this window's own map has declined; messages other than WM_COMMAND never
    // go to the application object.
    return message == WM_COMMAND && app != nullptr && app->DispatchFromMap(message, wParam, lParam, result)
               ? TRUE
               : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up by handle on each call, so a window already gone from the table yields 0.
    auto* host = HostOf(m_hWnd);
    return host != nullptr ? host->DefaultProc(message, wParam, lParam) : 0;
}

// Repeats the message being handled on this thread with its original parameters. The window check
// stops an object from replaying a message meant for another window, as when its handler is called
// directly from there; the result is then 0.
LRESULT CWnd::Default() {
    const auto* current = tovisk::mfc::detail::CurrentMessageOf();
    return current != nullptr && current->window == m_hWnd
               ? DefWindowProc(current->message, current->wParam, current->lParam)
               : 0;
}

BOOL CWnd::DestroyWindow() {
    // Handling WM_DESTROY clears a bound object's m_hWnd, so a second call returns FALSE.
    return m_hWnd != nullptr ? ::DestroyWindow(m_hWnd) : FALSE;
}

void CWnd::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    // DoDataExchange reports no result, so this is TRUE whatever happened in it.
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::OnPaint() {
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC* /*dc*/) {
    return static_cast<BOOL>(Default());
}

void CWnd::OnTimer(UINT_PTR /*id*/) {
    Default();
}

void CWnd::OnMouseMove(UINT /*flags*/, CPoint /*point*/) {
    Default();
}

void CWnd::OnMouseLeave() {
    Default();
}

void CWnd::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {
    Default();
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnDestroy() {
    Default();
}

// Like the other base handlers, this ignores its arguments: an override that passes on a different
// id still gets the default handling of the original command.
void CWnd::OnSysCommand(UINT /*id*/, LPARAM /*lParam*/) {
    Default();
}

HCURSOR CWnd::OnQueryDragIcon() {
    return ParamAs<HCURSOR>(Default());
}
