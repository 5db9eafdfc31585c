// Top-level windows from dialog templates: their events become the window's messages.
#include "user32/detail/DialogWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "gdi/detail/DeviceContext.h"
#include "mfc/DialogUnits.h"
#include "mfc/WinApp.h"

namespace tovisk::mfc::detail {

namespace {

WPARAM MouseKeys(Qt::MouseButtons buttons) {
    constexpr WPARAM kLeft = 0x0001;
    constexpr WPARAM kRight = 0x0002;
    return ((buttons & Qt::LeftButton) != 0 ? kLeft : 0) | ((buttons & Qt::RightButton) != 0 ? kRight : 0);
}

class DialogWindow : public NativeWindow {
public:
    DialogWindow(HWND window, HWND owner, const DialogTemplate& dialogTemplate, bool mainWindow)
        : NativeWindow(window, owner, 0, dialogTemplate.style, dialogTemplate.exStyle) {
        auto* widget = new Routed<QWidget>(*this);
        widget->setWindowFlags(TopLevelFlags(style, exStyle, mainWindow));
        widget->setFont(gdi::detail::DialogFont(
            dialogTemplate.fontFace != nullptr ? dialogTemplate.fontFace : L"", dialogTemplate.fontPoints));
        widget->setWindowTitle(
            QString::fromWCharArray(dialogTemplate.caption != nullptr ? dialogTemplate.caption : L""));
        widget->setMouseTracking(true);
        const RECT size = DialogUnitsToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy);
        widget->resize(size.right, size.bottom);
        SetWidget(widget);
    }

    bool IsTopLevel() const override { return true; }
    std::wstring Text() const override { return Widget()->windowTitle().toStdWString(); }
    void SetText(const std::wstring& text) override {
        Widget()->setWindowTitle(QString::fromStdWString(text));
    }

    RECT WindowRect() const override {
        const QRect frame = Widget()->frameGeometry();
        return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    }

    // Sizes are outer sizes: the frame the window manager adds is taken off the client area. The
    // frame is known only once the window shows (later still under some window managers), so the
    // outer size asked for is kept and applied again whenever the frame appears or changes.
    void Place(int x, int y, int cx, int cy, UINT flags) override {
        QWidget* widget = Widget();
        if ((flags & SWP_NOMOVE) == 0) {
            widget->move(x, y);
        }
        if ((flags & SWP_NOSIZE) == 0) {
            m_outerSize = QSize(std::max(0, cx), std::max(0, cy));
            FitOuterSize();
        }
    }

    bool Filter(QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
                FitOuterSize();
                return false;
            case QEvent::MouseMove: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint at = mouse->position().toPoint();
                ::SendMessageW(handle, WM_MOUSEMOVE, MouseKeys(mouse->buttons()),
                               MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
                return false;
            }
            case QEvent::Leave:
                if (trackingLeave) {
                    trackingLeave = false;
                    ::SendMessageW(handle, WM_MOUSELEAVE, 0, 0);
                }
                return false;
            case QEvent::Resize:
                if (!Widget()->isMinimized()) {
                    ::SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
                                   MAKELPARAM(static_cast<WORD>(Widget()->width()),
                                              static_cast<WORD>(Widget()->height())));
                }
                return false;
            case QEvent::WindowStateChange:
                if (Widget()->isMinimized()) {
                    ::SendMessageW(handle, WM_SIZE, SIZE_MINIMIZED, 0);
                }
                return false;
            case QEvent::Close:
                // The window decides what a close request does; the widget never closes by itself.
                event->ignore();
                ::SendMessageW(handle, WM_CLOSE, 0, 0);
                return true;
            case QEvent::KeyPress:
                return Key(static_cast<QKeyEvent*>(event)->key());
            default:
                return false;
        }
    }

    LRESULT ControlMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, bool& handled) override {
        handled = message == WM_CLOSE;
        if (handled) {
            ::PostMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return 0;
    }

private:
    void FitOuterSize() {
        QWidget* widget = Widget();
        if (!m_outerSize.isValid() || widget->isMinimized()) {
            return;
        }
        const QSize frame = widget->frameGeometry().size() - widget->size();
        const QSize client(std::max(0, m_outerSize.width() - frame.width()),
                           std::max(0, m_outerSize.height() - frame.height()));
        if (client != widget->size()) {
            widget->resize(client);
        }
    }

    bool Key(int key) {
        if (key == Qt::Key_Escape) {
            ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (HWND child : children) {
                NativeWindow* control = NativeOf(child);
                if (control->Kind() == ControlKind::DefPushButton && control->Widget()->isEnabled()) {
                    static_cast<QPushButton*>(control->Widget())->click();
                    return true;
                }
            }
        }
        return false;
    }

    QSize m_outerSize;  // invalid until a size is asked for
};

}  // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
    const ResourceModule* module = GetResourceModule();
    if (module == nullptr) {
        return nullptr;
    }
    const auto found =
        std::find_if(module->dialogs.begin(), module->dialogs.end(),
                     [id](const DialogTemplate& dialog) { return dialog.id == static_cast<int>(id); });
    return found != module->dialogs.end() ? &*found : nullptr;
}

HWND CreateDialogWindow(const DialogTemplate& dialogTemplate, HWND owner, CWnd& dialog) {
    const CWinApp* app = AfxGetApp();
    const bool mainWindow = app != nullptr && app->m_pMainWnd == &dialog;
    const HWND window = CreateHostedWindow([&](HWND handle) {
        return std::make_unique<DialogWindow>(handle, owner, dialogTemplate, mainWindow);
    });
    if (window == nullptr) {
        return nullptr;
    }
    dialog.SubclassWindow(window);
    NativeWindow& native = *NativeOf(window);
    for (const ControlTemplate& control : dialogTemplate.controls) {
        CreateControlWindow(native, control);
    }
    return window;
}

}  // namespace tovisk::mfc::detail
