// Message boxes as modal Qt boxes.
#include "user32/detail/BoxPresenter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "user32/detail/FrameHints.h"
#include "user32/detail/ModalLoops.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

QMessageBox::Icon IconFor(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A box as the platform shows one: transient for its owner and centred on it (on the screen while
// the owner is hidden); an ownerless box has a taskbar entry of its own. A box without a Cancel
// button can only be answered: Escape and the close box do nothing.
class PlatformBox : public QMessageBox {
public:
    PlatformBox(const tovisk::win32::MessageBoxRequest& request, QWidget* owner)
        : QMessageBox(IconFor(request.type), QString::fromStdWString(request.caption),
                      QString::fromStdWString(request.text), QMessageBox::NoButton, owner),
          m_owner(owner),
          m_answerOnly((request.type & 0xF) == MB_YESNO) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (m_owner == nullptr || !m_owner->isVisible()) {
            move(CentredTopLeft(size(), m_owner));
        }
        AnnounceFrameHints(this, BoxHints(m_owner != nullptr, m_answerOnly));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (m_answerOnly && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (m_answerOnly) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    QWidget* const m_owner;
    const bool m_answerOnly;
};

int Show(const tovisk::win32::MessageBoxRequest& request) {
    NativeWindow* owner = NativeOf(request.owner);
    PlatformBox box(request,
                    owner != nullptr && owner->Widget() != nullptr ? owner->Widget()->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    switch (request.type & 0xF) {
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    // Ended by a dismissal as closed without a choice, which the default below answers.
    const ModalLoopScope running(nullptr, [&box] { box.done(QMessageBox::NoButton); });
    // The owner takes no input while its box is open. (Disabling its widget would disable the box,
    // a widget of the owner's.)
    const QPointer<QWidget> ownerShown = owner != nullptr ? owner->Widget() : nullptr;
    if (owner != nullptr) {
        ++owner->openBoxes;
    }
    const int answer = box.exec();
    if (ownerShown != nullptr && NativeOf(request.owner) == owner) {
        --owner->openBoxes;
    }
    switch (answer) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return (request.type & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
}

}  // namespace

tovisk::win32::MessageBoxPresenter QtBoxPresenter() {
    // Installing the empty presenter brings the layer's own back; putting the current one back
    // then hands the layer's own out.
    const tovisk::win32::MessageBoxPresenter current = tovisk::win32::SetMessageBoxPresenter({});
    tovisk::win32::MessageBoxPresenter fallback = tovisk::win32::SetMessageBoxPresenter(current);
    return [fallback](const tovisk::win32::MessageBoxRequest& request) {
        // A stopping program shows no more boxes; they go where boxes without a GUI go.
        if (QThread::currentThread() != QCoreApplication::instance()->thread() || EndsAtOnce(nullptr)) {
            return fallback(request);
        }
        return Show(request);
    };
}

}  // namespace tovisk::user32::detail
