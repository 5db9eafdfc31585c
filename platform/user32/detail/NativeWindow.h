// For implementers inside the framework: the Qt side of a framework window. Each window handle has a
// NativeWindow, which owns (or, for a control, shares with its dialog) a QWidget; the widget's Qt
// events become the window's messages, and the window's default handling acts on the widget.
// GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/Menu.h"
#include "mfc/ResourceData.h"
#include "mfc/detail/WindowHost.h"
#include "user32/detail/InputClock.h"

class QPaintEvent;
class QPainter;
class QTimer;

namespace tovisk::user32::detail {

class NativeWindow : public mfc::detail::WindowHost {
public:
    NativeWindow(HWND window, HWND parentWindow, int controlId, DWORD windowStyle, DWORD extendedStyle);
    ~NativeWindow() override;

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Teardown() override;

    // The window's text: a control's text or a top-level window's title.
    virtual std::wstring Text() const;
    virtual void SetText(const std::wstring& text);
    // Outer rectangle in screen pixels.
    virtual RECT WindowRect() const;
    virtual RECT ClientRect() const;
    // Moves and sizes as SetWindowPos asks: a child within its parent's client area, a top-level
    // window by its outer rectangle on the screen.
    virtual void Place(int x, int y, int cx, int cy, UINT flags);
    // Takes the rectangle of the control's template (pixels in the dialog's client area).
    virtual void PlaceFromTemplate(const RECT& rect);
    virtual bool IsTopLevel() const { return false; }
    // The template kind this window was made from (a top-level window reports Static).
    virtual mfc::ControlKind Kind() const { return mfc::ControlKind::Static; }

    // Called from the widget's paintEvent: delivers WM_PAINT; `basePaint` is the widget's own
    // painting, which the default handling of WM_PAINT runs.
    void Paint(QPaintEvent* event, const std::function<void()>& basePaint);
    HDC BeginPaint(PAINTSTRUCT* paint);
    void EndPaint(HDC dc);
    // Called from the widget's event(): true when the event became a message and is done with.
    virtual bool Filter(QEvent* event);

    // The messages of a control kind; `handled` false leaves them to the common default handling.
    virtual LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    QWidget* Widget() const { return m_widget.data(); }
    void SetWidget(QWidget* widget);

    const HWND parent;
    const int id;
    const DWORD style;
    const DWORD exStyle;
    std::vector<HWND> children;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    bool trackingLeave = false;
    // Message boxes open over this window: it takes no input meanwhile, as IsWindowEnabled says.
    int openBoxes = 0;
    HMENU systemMenu = nullptr;
    std::unique_ptr<CMenu> systemMenuView;  // what CWnd::GetSystemMenu hands out; owns nothing
    HICON icons[2] = {nullptr, nullptr};    // small, big

protected:
    std::wstring m_text;

private:
    struct PaintState;
    void FinishPaint();

    QPointer<QWidget> m_widget;
    PaintState* m_paint = nullptr;
};

// The framework window behind a handle, or null.
NativeWindow* NativeOf(HWND window);
// The handle of the framework window a widget shows, or null for a widget of no window.
HWND HandleOf(const QWidget* widget);

// Widgets of the framework's windows: a Qt widget class whose painting and events go through the
// window's message handling.
template <class Base>
class Routed : public Base {
public:
    template <class... Args>
    explicit Routed(NativeWindow& native, Args&&... args)
        : Base(std::forward<Args>(args)...), m_native(native) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        m_native.Paint(event, [this, event] { Base::paintEvent(event); });
    }
    bool event(QEvent* event) override {
        NoteInput(*event);
        return m_native.Filter(event) || Base::event(event);
    }

private:
    NativeWindow& m_native;
};

// Creates the control of `control` inside the dialog `dialog`.
HWND CreateControlWindow(NativeWindow& dialog, const mfc::ControlTemplate& control);
// The makers CreateControlWindow chooses from, one per family of control kinds.
std::unique_ptr<NativeWindow> MakeStaticControl(HWND window, NativeWindow& dialog,
                                                const mfc::ControlTemplate& control);
std::unique_ptr<NativeWindow> MakeButtonControl(HWND window, NativeWindow& dialog,
                                                const mfc::ControlTemplate& control);
std::unique_ptr<NativeWindow> MakeEditControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control);
std::unique_ptr<NativeWindow> MakeComboControl(HWND window, NativeWindow& dialog,
                                               const mfc::ControlTemplate& control);
std::unique_ptr<NativeWindow> MakeDateControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control);
std::unique_ptr<NativeWindow> MakeListControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control);

}  // namespace tovisk::user32::detail
