// The Qt side of framework windows: painting, the events that become messages, and the default
// handling every window shares.
#include "user32/detail/NativeWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "gdi/detail/DeviceContext.h"
#include "user32/detail/Menus.h"

namespace tovisk::user32::detail {

// Turns Qt paint events into WM_PAINT and supplies the handling that windows share. Paint keeps a
// PaintState on its stack and points m_paint at it while the message is sent; BeginPaint opens the
// painter and context there, and EndPaint, or Paint itself, closes them. DefaultProc offers a
// message to ControlMessage before applying the common rules. SetWidget stores the window handle
// on the widget, so HandleOf can lead from Qt back to the window. Teardown takes timers, children,
// menu and widget down in that order.
struct NativeWindow::PaintState {
    QPaintEvent* event;
    const std::function<void()>& basePaint;
    std::unique_ptr<QPainter> painter;
    HDC dc = nullptr;
};

NativeWindow::NativeWindow(HWND window, HWND parentWindow, int controlId, DWORD windowStyle,
                           DWORD extendedStyle)
    : mfc::detail::WindowHost(window),
      parent(parentWindow),
      id(controlId),
      style(windowStyle),
      exStyle(extendedStyle) {}

NativeWindow::~NativeWindow() = default;

namespace {

// The widget's own window handle, so that a widget Qt names (the active window) leads back to it.
constexpr char kHandleProperty[] = "tovisk.hwnd";

}  // namespace

void NativeWindow::SetWidget(QWidget* widget) {
    m_widget = widget;
    widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
}

NativeWindow* NativeOf(HWND window) {
    return static_cast<NativeWindow*>(mfc::detail::HostOf(window));
}

HWND HandleOf(const QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    const QVariant handle = widget->property(kHandleProperty);
    // A widget that never went through SetWidget has no such property, and the invalid QVariant
    // then gives null instead of a made-up handle.
    return handle.isValid() ? reinterpret_cast<HWND>(handle.value<quintptr>()) : nullptr;  // NOLINT
}

std::wstring NativeWindow::Text() const {
    return m_text;
}

void NativeWindow::SetText(const std::wstring& text) {
    m_text = text;
}

RECT NativeWindow::WindowRect() const {
    if (m_widget == nullptr) {
        return {0, 0, 0, 0};
    }
    const QPoint topLeft = m_widget->mapToGlobal(QPoint(0, 0));
    // Right and bottom are exclusive: a 200 by 80 widget at (100, 50) gives {100, 50, 300, 130}.
    return {topLeft.x(), topLeft.y(), topLeft.x() + m_widget->width(), topLeft.y() + m_widget->height()};
}

RECT NativeWindow::ClientRect() const {
    if (m_widget == nullptr) {
        // WindowRect is virtual, so a window without a widget that overrides it still gets a
        // client area of the right size, moved to (0, 0).
        const RECT outer = WindowRect();
        return {0, 0, outer.right - outer.left, outer.bottom - outer.top};
    }
    return {0, 0, m_widget->width(), m_widget->height()};
}

void NativeWindow::Place(int x, int y, int cx, int cy, UINT flags) {
    if (m_widget == nullptr) {
        return;
    }
    if ((flags & SWP_NOMOVE) == 0) {
        m_widget->move(x, y);
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // A negative width or height becomes 0.
        m_widget->resize(std::max(0, cx), std::max(0, cy));
    }
}

void NativeWindow::PlaceFromTemplate(const RECT& rect) {
    m_widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void NativeWindow::Paint(QPaintEvent* event, const std::function<void()>& basePaint) {
    PaintState state{event, basePaint, nullptr, nullptr};
    // Saves the state of a paint already under way on this window, so that a nested one can put it
    // back. m_paint points into this stack frame and must not outlive it.
    PaintState* const outer = std::exchange(m_paint, &state);
    ::SendMessageW(handle, WM_PAINT, 0, 0);
    // Closes the painter of a handler that called BeginPaint without EndPaint; Qt needs it ended
    // before the paint event returns. After a proper EndPaint this does nothing.
    FinishPaint();
    m_paint = outer;
}

HDC NativeWindow::BeginPaint(PAINTSTRUCT* paint) {
    *paint = PAINTSTRUCT{};
    if (m_paint == nullptr) {
        // Outside WM_PAINT nothing may draw on a widget; the context only measures.
        paint->hdc =
            gdi::detail::CreatePaintContext(nullptr, m_widget != nullptr ? m_widget->font() : QFont());
        return paint->hdc;
    }
    // Only the first BeginPaint of a paint opens the painter and sends WM_ERASEBKGND; a further
    // one before EndPaint gets the same context.
    if (m_paint->dc == nullptr) {
        m_paint->painter = std::make_unique<QPainter>(m_widget.data());
        m_paint->painter->setClipRect(m_widget->rect());
        m_paint->dc = gdi::detail::CreatePaintContext(m_paint->painter.get(), m_widget->font());
        // The background under the window is already drawn (the parent's painting shows through);
        // the window may still add to it.
        ::SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_paint->dc), 0);
    }
    // QRect's right and bottom are the last pixels inside, while a RECT's lie one past them: left
    // 10 and width 20 give right() 29, stored as 30.
    const QRect area = m_paint->event->rect();
    *paint = PAINTSTRUCT{m_paint->dc, TRUE, {area.left(), area.top(), area.right() + 1, area.bottom() + 1}};
    return m_paint->dc;
}

void NativeWindow::EndPaint(HDC dc) {
    if (m_paint != nullptr && dc == m_paint->dc) {
        FinishPaint();
    } else if (dc != nullptr) {
        // A context other than the current paint's is taken for a measuring one from BeginPaint,
        // which has no painter to close.
        gdi::detail::DeletePaintContext(dc);
    }
}

void NativeWindow::FinishPaint() {
    if (m_paint == nullptr || m_paint->dc == nullptr) {
        return;
    }
    // The context was made from the painter's raw pointer, so it goes before the painter does.
    gdi::detail::DeletePaintContext(m_paint->dc);
    m_paint->dc = nullptr;
    m_paint->painter.reset();
}

bool NativeWindow::Filter(QEvent* /*event*/) {
    return false;
}

LRESULT NativeWindow::ControlMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, bool& handled) {
    handled = false;
    return 0;
}

LRESULT NativeWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Starts true, so an override of ControlMessage that deals with a message can leave the flag
    // alone, but must clear it for those it passes on.
    bool handled = true;
    const LRESULT result = ControlMessage(message, wParam, lParam, handled);
    if (handled) {
        return result;
    }
    switch (message) {
        case WM_PAINT:
            // A window that began painting itself has done its painting; otherwise the widget paints.
            if (m_paint != nullptr && m_paint->dc == nullptr) {
                m_paint->basePaint();
            }
            return 0;
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
            return TRUE;
        case WM_SETTEXT:
            SetText(lParam != 0 ? ParamAs<LPCWSTR>(lParam) : L"");
            return TRUE;
        case WM_CLOSE:
            ::DestroyWindow(handle);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are masked off before comparing, so 0xF062 still counts as
            // SC_CLOSE (0xF060).
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    ::SendMessageW(handle, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ::ShowWindow(handle, SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    ::ShowWindow(handle, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_INITDIALOG:
            return TRUE;
        default:
            return 0;
    }
}

void NativeWindow::Teardown() {
    timers.clear();
    // Children go first, each with its WM_DESTROY, while this window's widget still holds theirs.
    const std::vector<HWND> owned = children;
    // Walks a copy because a child's own Teardown erases its handle from this window's children.
    for (HWND child : owned) {
        ::DestroyWindow(child);
    }
    if (NativeWindow* owner = NativeOf(parent)) {
        std::erase(owner->children, handle);
    }
    if (systemMenuView) {
        // The view lets go of the menu before the menu tree is destroyed beneath it.
        systemMenuView->Detach();
    }
    DestroyMenuTree(systemMenu);
    systemMenu = nullptr;
    delete m_widget.data();
}

}  // namespace tovisk::user32::detail
