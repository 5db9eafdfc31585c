// Single-line edit controls; the password style hides what is typed.
#include <QLineEdit>

#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

// Backs an edit control with a QLineEdit: the control's text lives in that widget, and reads and
// writes go straight through to it.
class EditControl : public NativeWindow {
public:
    EditControl(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        m_edit = new Routed<QLineEdit>(*this, dialog.Widget());
        // Password echo changes only what is drawn; Text() still returns the characters as typed.
        if ((control.style & ES_PASSWORD) != 0) {
            m_edit->setEchoMode(QLineEdit::Password);
        }
        SetWidget(m_edit);
        // Comes after m_edit is set, since SetText writes through it. A null template text gives
        // an empty field.
        SetText(control.text != nullptr ? control.text : L"");
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::Edit; }
    std::wstring Text() const override { return m_edit->text().toStdWString(); }
    void SetText(const std::wstring& text) override { m_edit->setText(QString::fromStdWString(text)); }

private:
    QLineEdit* m_edit;
};

}  // namespace

std::unique_ptr<NativeWindow> MakeEditControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control) {
    return std::make_unique<EditControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail
