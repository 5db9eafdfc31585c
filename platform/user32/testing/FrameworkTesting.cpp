// The framework's test seams.
#include "user32/testing/FrameworkTesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include "user32/detail/InputClock.h"
#include "user32/detail/Menus.h"
#include "user32/detail/ModalHook.h"
#include "user32/detail/NativeWindow.h"
#include "user32/detail/PopupMenus.h"
#include "user32/detail/Screen.h"

namespace tovisk::user32::testing {

namespace detail = tovisk::user32::detail;

// Gives null both for a handle with no NativeWindow behind it and for one whose widget has already
// been deleted, since the NativeWindow holds it through a QPointer. The helpers below lean on
// this: without a widget they do nothing or return false, zero or an empty value.
QWidget* WidgetOf(HWND window) {
    detail::NativeWindow* native = detail::NativeOf(window);
    return native != nullptr ? native->Widget() : nullptr;
}

namespace {

// Adds one entry to each list per item, so the same index names the same item in both. A sub-menu
// is not descended into, and its own id is replaced by 0. The menu must not be null.
void Describe(HMENU menu, PopupMenuAnswer::Request& request) {
    for (const HMENU__::Item& item : menu->items) {
        request.items.push_back(item.text);
        request.commands.push_back(item.popup != nullptr ? 0 : static_cast<UINT>(item.id));
    }
}

}  // namespace

// The condition is tested before the clock, so one that already holds gives true even with a limit
// of 0. A slow event handler can overrun the limit, as time is checked only between passes.
bool RunUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= milliseconds) {
            return false;
        }
        // Handles whatever arrives meanwhile (a window message's pump included), then looks again.
        QEventLoop loop;
        // Ends each pass after about 5 ms; without it exec() would block while no event arrives,
        // and neither the condition nor the limit would be looked at again.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void ProcessPending() {
    QCoreApplication::processEvents();
    // The second pass takes up what the handlers of the first one posted.
    QCoreApplication::processEvents();
}

ModalAnswer::ModalAnswer(std::function<void(CDialog& dialog)> answer) {
    detail::CurrentModalHook() = [answer = std::move(answer), count = m_count](CDialog& dialog) {
        // Counted before the answer runs, so Count() read inside it already includes this dialog.
        ++*count;
        answer(dialog);
    };
}

ModalAnswer::~ModalAnswer() {
    // Empties the one shared hook and does not put back an earlier one, so the lifetimes of two
    // such objects must not overlap.
    detail::CurrentModalHook() = nullptr;
}

PopupMenuAnswer::PopupMenuAnswer(UINT command) {
    detail::CurrentPopupMenuAnswer() = [command,
                                        requests = m_requests](const detail::PopupMenuRequest& asked) {
        // The item texts are copied while the menu is being asked about, so the record stays
        // readable after the menu is destroyed.
        Request request{asked.position, asked.flags, asked.owner, {}, {}};
        Describe(asked.menu, request);
        requests->push_back(std::move(request));
        return command;
    };
}

PopupMenuAnswer::~PopupMenuAnswer() {
    detail::CurrentPopupMenuAnswer() = nullptr;
}

ScreenOverride::ScreenOverride(RECT screen, RECT workArea) {
    detail::OverrideScreen(detail::ScreenAreas{screen, workArea});
}

ScreenOverride::~ScreenOverride() {
    detail::OverrideScreen(std::nullopt);
}

bool TimerRunning(HWND window, UINT_PTR id) {
    detail::NativeWindow* native = detail::NativeOf(window);
    if (native == nullptr) {
        return false;
    }
    const auto found = native->timers.find(id);
    // A timer may be listed but stopped; only an active one counts as running.
    return found != native->timers.end() && found->second->isActive();
}

// The message is sent, not posted, so the window has handled it on return. The QTimer itself is
// left alone and still fires at its own time.
bool FireTimer(HWND window, UINT_PTR id) {
    if (!TimerRunning(window, id)) {
        return false;
    }
    ::SendMessageW(window, WM_TIMER, id, 0);
    return true;
}

void MoveMouse(HWND window, POINT client) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return;
    }
    const QPointF local(client.x, client.y);
    // Only the event is made; the real pointer stays where it is.
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void LeaveWindow(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return;
    }
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

void Click(HWND control) {
    // Qt's click() ignores a disabled button, as it would a person's click.
    if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(control))) {
        button->click();
    }
}

void PressKey(HWND window, Qt::Key key) {
    QWidget* widget = WidgetOf(window);
    // Null for a widget without a native window of its own, as child widgets usually are; the key
    // is then dropped.
    QWindow* target = widget != nullptr ? widget->windowHandle() : nullptr;
    if (target == nullptr) {
        return;
    }
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The event carries no text, so it suits keys such as Enter or Escape; a letter sent this
        // way types nothing into an edit box.
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
}

void ActivateWindow(HWND window) {
    if (QWidget* widget = WidgetOf(window)) {
        widget->activateWindow();
    }
}

void SetCursorPosition(POINT screen) {
    QCursor::setPos(screen.x, screen.y);
}

void ForgetInput() {
    detail::ForgetInput();
}

void PickDate(HWND picker, const SYSTEMTIME& day) {
    if (auto* edit = qobject_cast<QDateTimeEdit*>(WidgetOf(picker))) {
        // Qt ignores an invalid date, so 30 February leaves the picker unchanged.
        edit->setDate(QDate(day.wYear, day.wMonth, day.wDay));
    }
}

QImage GrabWindow(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return {};
    }
    // A list shows the rows inserted since the last event-loop pass only on the next one; the
    // picture is what the user sees after that pass, not the call-by-call state in between.
    for (const QAbstractItemView* view : widget->findChildren<QAbstractItemView*>()) {
        // Delivers only the model's queued calls, leaving other posted events pending.
        QCoreApplication::sendPostedEvents(view->model(), QEvent::MetaCall);
    }
    return widget->grab().toImage();
}

bool SaveWindowImage(HWND window, const std::string& path) {
    const QImage image = GrabWindow(window);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

mfc::ControlKind KindOf(HWND window) {
    detail::NativeWindow* native = detail::NativeOf(window);
    // An unknown handle also reads as Static, so this cannot tell whether a window exists.
    return native != nullptr ? native->Kind() : mfc::ControlKind::Static;
}

std::wstring AccessibleNameOf(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget != nullptr ? widget->accessibleName().toStdWString() : std::wstring();
}

bool IsToolWindow(HWND window) {
    QWidget* widget = WidgetOf(window);
    // Window types share bits, so the whole type is compared: a plain flag test for Qt::Tool would
    // also match Qt::SplashScreen, which contains its bits.
    return widget != nullptr && (widget->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

bool StaysOnTop(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool HasCloseBox(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget != nullptr && widget->windowFlags().testFlag(Qt::WindowCloseButtonHint);
}

double OpacityOf(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget != nullptr ? widget->windowOpacity() : 0.0;
}

RECT RectInParent(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) {
        return {0, 0, 0, 0};
    }
    const QRect rect = widget->geometry();
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
    // itself: left 10 and width 100 give 110 here, not 109.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace tovisk::user32::testing
