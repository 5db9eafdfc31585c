// Top-level windows from dialog templates: their events become the window's messages.
#include "user32/detail/DialogWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "gdi/detail/DeviceContext.h"
#include "mfc/DialogUnits.h"
#include "mfc/WinApp.h"
#include "user32/detail/FrameHints.h"

namespace tovisk::user32::detail {

namespace {

WPARAM MouseKeys(Qt::MouseButtons buttons) {
    constexpr WPARAM kLeft = 0x0001;
    constexpr WPARAM kRight = 0x0002;
    return ((buttons & Qt::LeftButton) != 0 ? kLeft : 0) | ((buttons & Qt::RightButton) != 0 ? kRight : 0);
}

// The platform's dialog face (RGB 240, 240, 240) with the light style's colours for the controls,
// whatever the desktop's palette: the windows' labels carry colours of their own (dark green, navy,
// black) chosen for that face, which a dark palette would put on dark grey.
QPalette DialogFacePalette() {
    QPalette face = QApplication::style()->standardPalette();
    const QColor dialogFace(240, 240, 240);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        face.setColor(group, QPalette::Window, dialogFace);
        face.setColor(group, QPalette::Button, dialogFace);
        face.setColor(group, QPalette::WindowText, Qt::black);
    }
    return face;
}

class DialogWindow : public NativeWindow {
public:
    DialogWindow(HWND window, HWND owner, const mfc::DialogTemplate& dialogTemplate, bool mainWindow)
        : NativeWindow(window, owner, 0, dialogTemplate.style, dialogTemplate.exStyle),
          m_hints(TopLevelHints(style, exStyle, mainWindow, OwnerWidget() != nullptr)) {
        auto* widget = new Routed<QWidget>(*this);
        widget->setWindowFlags(FlagsOf(m_hints));
        widget->setPalette(DialogFacePalette());
        widget->setFont(gdi::detail::DialogFont(
            dialogTemplate.fontFace != nullptr ? dialogTemplate.fontFace : L"", dialogTemplate.fontPoints));
        widget->setWindowTitle(
            QString::fromWCharArray(dialogTemplate.caption != nullptr ? dialogTemplate.caption : L""));
        widget->setMouseTracking(true);
        const RECT size = mfc::DialogUnitsToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy);
        if (m_hints.sizingBorder) {
            widget->resize(size.right, size.bottom);
        } else {
            widget->setFixedSize(size.right, size.bottom);
        }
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
            m_placed = true;
        }
        if ((flags & SWP_NOSIZE) == 0) {
            m_outerSize = QSize(std::max(0, cx), std::max(0, cy));
            FitOuterSize();
        }
        KeepFrameInWorkArea(true);
    }

    bool Filter(QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                PrepareToMap();
                FitOuterSize();
                KeepFrameInWorkArea(true);
                return false;
            case QEvent::Move:
                FitOuterSize();
                KeepFrameInWorkArea(false);
                return false;
            case QEvent::MouseMove: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint at = mouse->position().toPoint();
                ::SendMessageW(handle, WM_MOUSEMOVE, MouseKeys(mouse->buttons()),
                               MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
                return false;
            }
            case QEvent::Enter: {
                // The pointer came over the window, over any control of it: the window hears of it
                // as a move, since its controls keep their own moves (and Qt sends no leave to a
                // window whose control the pointer goes on to).
                const QPoint at = static_cast<QEnterEvent*>(event)->position().toPoint();
                ::SendMessageW(handle, WM_MOUSEMOVE, 0,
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
    // The owner's top-level widget, or null for a window of the desktop or of nobody.
    QWidget* OwnerWidget() const {
        const NativeWindow* owner = NativeOf(parent);
        return owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window() : nullptr;
    }

    // Runs as the window shows, before the window manager sees it: a window nobody placed goes over
    // its owner (or in the middle of the screen), and an owned window is transient for its owner.
    void PrepareToMap() {
        QWidget* widget = Widget();
        QWidget* owner = OwnerWidget();
        if (!m_placed) {
            widget->move(CentredTopLeft(widget->frameGeometry().size(), owner));
            m_placed = true;
        }
        if (owner != nullptr && widget->windowHandle() != nullptr) {
            owner->winId();
            widget->windowHandle()->setTransientParent(owner->windowHandle());
        }
        AnnounceFrameHints(widget, m_hints);
    }

    // The window manager's frame comes after the program placed the window, and a larger scale
    // makes a window larger: whenever the frame first shows or changes, and whenever the program
    // places the window, the outer rectangle is kept inside the work area. A person's own moves
    // are left alone.
    void KeepFrameInWorkArea(bool placedNow) {
        QWidget* widget = Widget();
        if (widget->isMinimized() || (!placedNow && !widget->isVisible())) {
            return;
        }
        const QRect frame = widget->frameGeometry();
        const QMargins margins(
            widget->geometry().left() - frame.left(), widget->geometry().top() - frame.top(),
            frame.right() - widget->geometry().right(), frame.bottom() - widget->geometry().bottom());
        if (!placedNow && margins == m_frameMargins) {
            return;
        }
        m_frameMargins = margins;
        const QPoint inside = KeptInWorkArea(frame);
        if (inside != frame.topLeft()) {
            widget->move(inside);
        }
    }

    void FitOuterSize() {
        QWidget* widget = Widget();
        if (!m_outerSize.isValid() || widget->isMinimized()) {
            return;
        }
        const QSize frame = widget->frameGeometry().size() - widget->size();
        const QSize client(std::max(0, m_outerSize.width() - frame.width()),
                           std::max(0, m_outerSize.height() - frame.height()));
        if (client != widget->size() || (!m_hints.sizingBorder && widget->maximumSize() != client)) {
            // Without a sizing border only the program changes the window's size.
            if (m_hints.sizingBorder) {
                widget->resize(client);
            } else {
                widget->setFixedSize(client);
            }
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
                if (control->Kind() == mfc::ControlKind::DefPushButton) {
                    if (control->Widget()->isEnabled()) {
                        static_cast<QPushButton*>(control->Widget())->click();
                    }
                    return true;
                }
            }
            // Without a default button Enter is the dialog's OK command, as on the platform.
            ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        }
        return false;
    }

    const FrameHints m_hints;
    QSize m_outerSize;        // invalid until a size is asked for
    bool m_placed = false;    // moved by the program, or centred as it first showed
    QMargins m_frameMargins;  // the window manager's frame, as last seen
};

}  // namespace

const mfc::DialogTemplate* FindDialogTemplate(UINT id) {
    const mfc::ResourceModule* module = mfc::GetResourceModule();
    if (module == nullptr) {
        return nullptr;
    }
    const auto found =
        std::find_if(module->dialogs.begin(), module->dialogs.end(),
                     [id](const mfc::DialogTemplate& dialog) { return dialog.id == static_cast<int>(id); });
    return found != module->dialogs.end() ? &*found : nullptr;
}

HWND CreateDialogWindow(const mfc::DialogTemplate& dialogTemplate, HWND owner, CWnd& dialog) {
    const CWinApp* app = AfxGetApp();
    const bool mainWindow = app != nullptr && app->m_pMainWnd == &dialog;
    const HWND window = mfc::detail::CreateHostedWindow([&](HWND handle) {
        return std::make_unique<DialogWindow>(handle, owner, dialogTemplate, mainWindow);
    });
    if (window == nullptr) {
        return nullptr;
    }
    dialog.SubclassWindow(window);
    NativeWindow& native = *NativeOf(window);
    // A field a person types into or picks from is named, for a screen reader, by the caption
    // label before it in the template, as the platform's accessibility layer names it.
    QString caption;
    for (const mfc::ControlTemplate& control : dialogTemplate.controls) {
        const HWND created = CreateControlWindow(native, control);
        if (control.kind == mfc::ControlKind::Static) {
            caption = QString::fromWCharArray(control.text != nullptr ? control.text : L"");
        } else if ((control.kind == mfc::ControlKind::Edit || control.kind == mfc::ControlKind::ComboBox) &&
                   created != nullptr && NativeOf(created)->Widget()->accessibleName().isEmpty()) {
            NativeOf(created)->Widget()->setAccessibleName(caption);
        }
    }
    return window;
}

}  // namespace tovisk::user32::detail
