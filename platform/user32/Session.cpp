// The GUI session: the Qt application and the queue pump.
#include "user32/Session.h"

#include <QApplication>
#include <QEvent>
#include <mutex>

#include "user32/detail/BoxPresenter.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace tovisk::user32 {

namespace {

const QEvent::Type kPumpEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The wake-up hook runs on whichever thread queued a message, possibly while the session ends; the
// pump it posts to is reached only under this lock, and only while it exists.
struct PumpTarget {
    std::mutex lock;
    QObject* pump = nullptr;

    void Wake() {
        const std::lock_guard guard(lock);
        if (pump != nullptr) {
            QCoreApplication::postEvent(pump, new QEvent(kPumpEvent));
        }
    }
};

// Receives the pump requests on the GUI thread and drains the queue there.
class QueuePump : public QObject {
public:
    explicit QueuePump(PumpTarget& target) : m_target(target) {}

    bool event(QEvent* event) override {
        // A request is made under the target's lock by another thread; taking the lock here first
        // orders that thread's making of the event before its reading, in a way the thread checker
        // sees (Qt's own queue hands it over on locks of Qt's that it cannot see).
        { const std::lock_guard guard(m_target.lock); }
        if (event->type() != kPumpEvent) {
            return QObject::event(event);
        }
        tovisk::win32::PumpMessages(0);
        return true;
    }

private:
    PumpTarget& m_target;
};

}  // namespace

struct CFrameworkSession::Impl {
    Impl(int& argc, char** argv) : app(argc, argv) {}

    QApplication app;
    std::shared_ptr<PumpTarget> target = std::make_shared<PumpTarget>();
    QueuePump pump{*target};
    DWORD thread = GetCurrentThreadId();
    bool boxes = false;
    tovisk::win32::MessageBoxPresenter previousPresenter;
};

CFrameworkSession::CFrameworkSession(int& argc, char** argv, Boxes boxes)
    : m_impl(std::make_unique<Impl>(argc, argv)) {
    // The program ends when its main dialog ends, not when its last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    m_impl->target->pump = &m_impl->pump;
    tovisk::win32::SetQueueWakeHook(m_impl->thread, [target = m_impl->target] { target->Wake(); });
    if (boxes == Boxes::Shown && !tovisk::win32::MessageBoxPresenterChosen()) {
        m_impl->boxes = true;
        m_impl->previousPresenter = tovisk::win32::SetMessageBoxPresenter(detail::QtBoxPresenter());
    }
}

CFrameworkSession::~CFrameworkSession() {
    if (m_impl->boxes) {
        tovisk::win32::SetMessageBoxPresenter(std::move(m_impl->previousPresenter));
    }
    tovisk::win32::SetQueueWakeHook(m_impl->thread, {});
    const std::lock_guard guard(m_impl->target->lock);
    m_impl->target->pump = nullptr;
}

}  // namespace tovisk::user32
