// The windowing calls on one window: showing, enabling, placing, texts and painting.
#include <QWidget>
#include <algorithm>
#include <cwchar>

#include "user32/detail/NativeWindow.h"

using tovisk::user32::detail::NativeOf;
using tovisk::user32::detail::NativeWindow;

namespace {

// The window's widget, or null for a handle that is no framework window with a screen part.
QWidget* WidgetOf(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr ? native->Widget() : nullptr;
}

}  // namespace

// A result of 0 can mean an id of 0 or a handle that is no framework window; the two cannot be
// told apart here.
int GetDlgCtrlID(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr ? native->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    NativeWindow* native = NativeOf(dialog);
    if (native == nullptr) {
        return nullptr;
    }
    // Only direct children are searched, in list order, so the first of two controls with the same
    // id wins. Each child is looked up without a null check, so the list must hold only handles
    // that NativeOf still knows.
    const auto found = std::find_if(native->children.begin(), native->children.end(),
                                    [id](HWND child) { return NativeOf(child)->id == id; });
    return found != native->children.end() ? *found : nullptr;
}

HWND GetParent(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr ? native->parent : nullptr;
}

// The result is whether the window was visible before the call, not whether the call worked; a
// handle without a widget gives FALSE too.
BOOL ShowWindow(HWND window, int command) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    // Read before the switch, since each case below may change it.
    const BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            widget->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            // A shown window only changes its state, so a handler that hides it as it minimises
            // (on WM_SIZE) keeps it hidden; showMinimized would show it again afterwards.
            if (widget->isVisible()) {
                // The minimised bit is added to the state, so a maximised window keeps its
                // maximised bit; GetWindowPlacement relies on the order of its tests for that.
                widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
            } else {
                widget->showMinimized();
            }
            break;
        case SW_SHOWMAXIMIZED:
            widget->showMaximized();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            widget->showNormal();
            break;
        default:
            // SW_SHOW keeps the window's state (a minimised window stays minimised).
            widget->show();
            break;
    }
    return wasVisible;
}

// Qt counts a child as visible only while its ancestors are shown too, and a minimised window
// still counts as visible.
BOOL IsWindowVisible(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->isWindow() && widget->isMinimized() ? TRUE : FALSE;
}

// The result tells whether the window was disabled before, the reverse of what IsWindowEnabled
// answers. Qt also reports a child as disabled while its parent is.
BOOL EnableWindow(HWND window, BOOL enable) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    const BOOL wasDisabled = widget->isEnabled() ? FALSE : TRUE;
    widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    QWidget* widget = WidgetOf(window);
    // A window with open boxes reads as disabled even though its widget may still be enabled.
    // NativeOf needs no second check, as WidgetOf found a widget through the same lookup.
    return widget != nullptr && widget->isEnabled() && NativeOf(window)->openBoxes == 0 ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND /*insertAfter*/, int x, int y, int cx, int cy, UINT flags) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || native->Widget() == nullptr) {
        return FALSE;
    }
    // Placed before it is shown, so a hidden window appears at its new place and not first at the
    // old one. If both the show and the hide flag are set, show wins.
    native->Place(x, y, cx, cy, flags);
    if ((flags & SWP_SHOWWINDOW) != 0) {
        native->Widget()->show();
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        native->Widget()->hide();
    }
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL /*repaint*/) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Needs the framework window but no widget check. On failure the rectangle is left as it was.
BOOL GetWindowRect(HWND window, LPRECT rect) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = native->WindowRect();
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = native->ClientRect();
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    QWidget* widget = WidgetOf(window);
    // The caller must set length to the structure's size before the call; any other value is
    // refused and nothing is written.
    if (widget == nullptr || placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT)) {
        return FALSE;
    }
    placement->flags = 0;
    // Minimised is tested first because a window minimised while maximised carries both states,
    // and it must report the minimised one.
    placement->showCmd = widget->isMinimized()   ? SW_SHOWMINIMIZED
                         : widget->isMaximized() ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // Qt gives an invalid normal geometry for child widgets, so those fall back to their current
    // geometry.
    const QRect normal = widget->normalGeometry().isValid() ? widget->normalGeometry() : widget->geometry();
    // A RECT's right and bottom lie one past the last pixel, while QRect::right() is the last
    // pixel itself. Left 10 with width 100 must give 110, where right() would give 109.
    placement->rcNormalPosition = {normal.left(), normal.top(), normal.left() + normal.width(),
                                   normal.top() + normal.height()};
    return TRUE;
}

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL /*erase*/) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    // What lies beneath a window is always repainted with it, so every update erases.
    if (rect == nullptr) {
        widget->update();
    } else {
        // Corners become a position and a size: {10, 20, 110, 70} gives a QRect at 10, 20 of 100
        // by 50. update() only schedules the painting, which runs later from the event loop.
        widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    }
    return TRUE;
}

// The text travels as WM_SETTEXT, so the window's own message handling takes part in the change.
// Null becomes an empty text, so handlers get no null pointer from here.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    return ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : L"")) != 0
               ? TRUE
               : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const std::wstring text = native->Text();
    // maxCount includes the closing NUL, so one place is kept for it. With "Hello" and maxCount 4,
    // min(5, 3) copies "Hel" and returns 3; with maxCount 1 only the NUL is written and the result
    // is 0.
    const auto copied = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    std::wmemcpy(buffer, text.c_str(), copied);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}

// The length leaves out the closing NUL, so a buffer for GetWindowTextW needs one more place.
int GetWindowTextLengthW(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr ? static_cast<int>(native->Text().size()) : 0;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF /*key*/, BYTE alpha, DWORD flags) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || native->Widget() == nullptr || (native->exStyle & WS_EX_LAYERED) == 0) {
        return FALSE;
    }
    // Only the opacity is applied, and only when LWA_ALPHA is set; other flags change nothing and
    // still give TRUE.
    if ((flags & LWA_ALPHA) != 0) {
        // Dividing by 255.0 keeps the fraction: 255 gives 1.0 (opaque), 128 about 0.5 and 0 fully
        // transparent.
        native->Widget()->setWindowOpacity(alpha / 255.0);
    }
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || paint == nullptr) {
        return nullptr;
    }
    return native->BeginPaint(paint);
}

// The device context is taken from the structure, so pass the one BeginPaint was given, with its
// hdc unchanged.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    NativeWindow* native = NativeOf(window);
    if (native == nullptr || paint == nullptr) {
        return FALSE;
    }
    native->EndPaint(paint->hdc);
    return TRUE;
}
