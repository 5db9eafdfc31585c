// Message boxes as modal Qt boxes.
#include "user32/detail/BoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "user32/detail/ModalLoops.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::mfc::detail {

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

int Show(const tovisk::win32::MessageBoxRequest& request) {
    NativeWindow* owner = NativeOf(request.owner);
    QMessageBox box(IconFor(request.type), QString::fromStdWString(request.caption),
                    QString::fromStdWString(request.text), QMessageBox::NoButton,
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
    switch (box.exec()) {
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

}  // namespace tovisk::mfc::detail
