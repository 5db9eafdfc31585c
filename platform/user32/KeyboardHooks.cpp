// Keyboard hooks on the Qt application: every key event the window system delivers to one of the
// GUI's windows passes the hooks first.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#include "user32/WinHooks.h"
#include "win32/Errors.h"
#include "win32/Kernel.h"

struct HHOOK__ {
    HOOKPROC proc;
};

namespace {

// Oldest first. GUI thread only; left alive at exit, as the filter that reads them is.
std::vector<std::unique_ptr<HHOOK__>>& Hooks() {
    static auto* hooks = new std::vector<std::unique_ptr<HHOOK__>>;
    return *hooks;
}

WPARAM VirtualKey(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<WPARAM>(key);  // Qt's codes for them are ASCII as well
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        default:
            return 0;
    }
}

LPARAM KeyFlags(const QKeyEvent& event) {
    const bool released = event.type() == QEvent::KeyRelease;
    const bool wasDown = released || event.isAutoRepeat();
    const auto repeats = static_cast<LPARAM>(std::clamp(event.count(), 1, 0xFFFF));
    return repeats | (wasDown ? LPARAM{1} << 30 : 0) | (released ? LPARAM{1} << 31 : 0);
}

LRESULT CallFrom(std::size_t count, int code, WPARAM wParam, LPARAM lParam) {
    if (count == 0 || count > Hooks().size()) {
        return 0;
    }
    const HOOKPROC proc = Hooks()[count - 1]->proc;
    return proc(code, wParam, lParam);
}

// Watches the GUI's windows rather than its widgets: a key reaches its window once, where it may
// travel on through several widgets.
class KeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto& key = *static_cast<QKeyEvent*>(event);
        const WPARAM virtualKey = VirtualKey(key.key());
        return virtualKey != 0 && CallFrom(Hooks().size(), HC_ACTION, virtualKey, KeyFlags(key)) != 0;
    }
};

// The filter of the application that runs now, once a hook wants it; made again for a new one.
QPointer<KeyFilter>& Filter() {
    static auto* filter = new QPointer<KeyFilter>;
    return *filter;
}

// Kept with the application, never removed: a hook may go from inside the filter.
void AttachFilter() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || Hooks().empty() || !Filter().isNull()) {
        return;
    }
    Filter() = new KeyFilter(application);
    application->installEventFilter(Filter().data());
}

// A hook may be set before the GUI starts; the filter follows once it has.
Q_COREAPP_STARTUP_FUNCTION(AttachFilter)

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE /*module*/, DWORD threadId) {
    const QCoreApplication* application = QCoreApplication::instance();
    const bool guiThread = application == nullptr || application->thread() == QThread::currentThread();
    if (idHook != WH_KEYBOARD || proc == nullptr || threadId != GetCurrentThreadId() || !guiThread) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Hooks().push_back(std::make_unique<HHOOK__>(HHOOK__{proc}));
    AttachFilter();
    return Hooks().back().get();
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const auto found =
        std::find_if(Hooks().begin(), Hooks().end(),
                     [hook](const std::unique_ptr<HHOOK__>& entry) { return entry.get() == hook; });
    if (found == Hooks().end()) {
        return 0;
    }
    return CallFrom(static_cast<std::size_t>(found - Hooks().begin()), code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    const auto found =
        std::find_if(Hooks().begin(), Hooks().end(),
                     [hook](const std::unique_ptr<HHOOK__>& entry) { return entry.get() == hook; });
    if (found == Hooks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Hooks().erase(found);
    return TRUE;
}
