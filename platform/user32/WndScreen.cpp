// CWnd's calls on what a window shows, each the windowing call of the same name on its handle.
#include <vector>

#include "mfc/Menu.h"
#include "user32/detail/Icons.h"
#include "user32/detail/NativeWindow.h"

using tovisk::user32::detail::NativeOf;

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // Only a null parent is caught here; when no child has the id, SubclassWindow receives a null
    // handle and its answer is the result.
    return parent != nullptr && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx, cy,
                          flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

// The rectangle holds corners, while the call wants a size: {10, 20, 110, 70} moves to 10, 20 with
// 100 by 50. It is read without a check, so it must not be null.
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// The call's result is dropped, so a failure shows only in that the rectangle keeps its old
// values.
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    return ::GetWindowPlacement(m_hWnd, placement);
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::SetWindowText(LPCWSTR text) {
    ::SetWindowTextW(m_hWnd, text);
}

int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const {
    return ::GetWindowTextW(m_hWnd, buffer, maxCount);
}

void CWnd::GetWindowText(std::wstring& text) const {
    // One place more than the length, for the closing NUL; without it GetWindowTextW would cut the
    // last character. "Hello" needs 6. For a handle without a window the length is 0, and the one
    // place left still makes a valid buffer.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(GetWindowTextLength()) + 1);
    const int length = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    // Assigned by the count actually copied, so the closing NUL stays out of the string and a
    // failed call gives an empty text.
    text.assign(buffer.data(), static_cast<std::size_t>(length));
}

std::wstring CWnd::GetWindowText() const {
    std::wstring text;
    GetWindowText(text);
    return text;
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds, void* timerProc) {
    return ::SetTimer(m_hWnd, id, milliseconds, timerProc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    auto* native = NativeOf(m_hWnd);
    if (native == nullptr || native->Widget() == nullptr) {
        return nullptr;
    }
    // A reference into the window's record, so the exchange below stores the new icon there. Slot
    // 0 is the small icon, slot 1 the big one.
    HICON& slot = native->icons[big != FALSE ? 1 : 0];
    const HICON previous = std::exchange(slot, icon);
    // Rebuilt from both slots after the exchange, so setting one size keeps the other. A null icon
    // empties its slot, which WindowIcon accepts.
    native->Widget()->setWindowIcon(tovisk::user32::detail::WindowIcon(native->icons[0], native->icons[1]));
    // The replaced icon is handed back and not freed here.
    return previous;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    const HMENU menu = ::GetSystemMenu(m_hWnd, revert);
    auto* native = NativeOf(m_hWnd);
    if (menu == nullptr || native == nullptr) {
        return nullptr;
    }
    // The CMenu is made and attached on the first call only; later calls return the same object.
    // The window's record owns it, so callers must not delete the pointer or keep it longer than
    // the window.
    if (!native->systemMenuView) {
        native->systemMenuView = std::make_unique<CMenu>();
        native->systemMenuView->Attach(menu);
    }
    return native->systemMenuView.get();
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags) {
    return ::SetLayeredWindowAttributes(m_hWnd, key, alpha, flags);
}

// A null name clears the accessible name, as an empty one does. A window without a widget is
// passed over silently.
void CWnd::SetAccessibleName(LPCWSTR name) {
    auto* native = NativeOf(m_hWnd);
    if (native != nullptr && native->Widget() != nullptr) {
        native->Widget()->setAccessibleName(QString::fromWCharArray(name != nullptr ? name : L""));
    }
}

// Handles null and a missing widget as SetAccessibleName does.
void CWnd::SetAccessibleDescription(LPCWSTR description) {
    auto* native = NativeOf(m_hWnd);
    if (native != nullptr && native->Widget() != nullptr) {
        native->Widget()->setAccessibleDescription(
            QString::fromWCharArray(description != nullptr ? description : L""));
    }
}

CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

// The search result goes to FromHandle unchecked, so what a failed search returns is decided
// there.
CWnd* CWnd::FindWindow(LPCWSTR className, LPCWSTR windowName) {
    return FromHandle(::FindWindowW(className, windowName));
}
