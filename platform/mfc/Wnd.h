// The framework's window class. A CWnd is bound to a window handle of the win32 layer; the window's
// messages then go through the object's message map (WindowProc), and whatever the map does not
// handle gets the window's default handling (DefWindowProc).
//
// The drivers and the dial-up code use only the handle (CWnd(HWND) around a message-only window,
// GetSafeHwnd); that part, and the dispatch, need no screen. Everything that shows or places a
// window needs the framework's GUI (a running CWinApp or a test session) and its GUI thread.
#pragma once

#include <string>

#include "mfc/CmdTarget.h"

class CDataExchange;
class CMenu;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Wraps a handle without binding to it: the window's messages do not come to this object.
    explicit CWnd(HWND window) : m_hWnd(window) {}
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to a framework window, else a plain object the framework keeps for it; null
    // for a handle that is no framework window.
    static CWnd* FromHandle(HWND window);
    // Binds this object to an existing framework window, which must not be bound already, so that
    // its messages come here first and its own behaviour becomes the default handling.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    BOOL Attach(HWND window) { return SubclassWindow(window); }
    HWND Detach() { return UnsubclassWindow(); }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL DestroyWindow();
    virtual void DoDataExchange(CDataExchange* dx);

    // Exchanges the bound controls' data: FALSE fills the controls, TRUE reads them back.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int maxCount) const;
    void GetWindowText(std::wstring& text) const;
    // The text as a value, for the fields a dialog reads.
    std::wstring GetWindowText() const;
    int GetWindowTextLength() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds, void* timerProc);
    BOOL KillTimer(UINT_PTR id);
    // Big (TRUE) or small (FALSE) window icon; returns the previous one.
    HICON SetIcon(HICON icon, BOOL big);
    // The window's system menu, or null when its style has none. Owned by the window.
    CMenu* GetSystemMenu(BOOL revert) const;
    BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags);
    // What assistive technology reads as this window's name, for a window that paints its own
    // text: the framework's addition, since such a window's text is not its window text.
    void SetAccessibleName(LPCWSTR name);
    // What assistive technology reads after the name, to tell alike controls apart.
    void SetAccessibleDescription(LPCWSTR description);

    static CWnd* GetDesktopWindow();
    static CWnd* FindWindow(LPCWSTR className, LPCWSTR windowName);

    HWND m_hWnd = nullptr;

protected:
    // The default handling of the message being handled, for handlers that extend rather than
    // replace it.
    LRESULT Default();

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();
};
