// Push buttons, which tell their dialog of a click, check boxes, which toggle and tell it too, and
// group boxes, which frame the controls over them and take no input.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "mfc/Controls.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

class PushButton : public NativeWindow {
public:
    PushButton(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0), m_kind(control.kind) {
        m_button = new Routed<QPushButton>(*this, dialog.Widget());
        m_button->setAutoDefault(false);
        m_button->setDefault(control.kind == mfc::ControlKind::DefPushButton);
        SetWidget(m_button);
        QObject::connect(m_button, &QPushButton::clicked, [this] {
            ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                           reinterpret_cast<LPARAM>(handle));
        });
        SetText(control.text != nullptr ? control.text : L"");
    }

    mfc::ControlKind Kind() const override { return m_kind; }

    void SetText(const std::wstring& text) override {
        m_text = text;
        m_button->setText(QString::fromStdWString(text));
    }

private:
    const mfc::ControlKind m_kind;
    QPushButton* m_button;
};

class CheckBox : public NativeWindow {
public:
    CheckBox(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        m_box = new Routed<QCheckBox>(*this, dialog.Widget());
        SetWidget(m_box);
        // Only the user's click tells the dialog; BM_SETCHECK changes the state silently.
        QObject::connect(m_box, &QCheckBox::clicked, [this] {
            ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                           reinterpret_cast<LPARAM>(handle));
        });
        SetText(control.text != nullptr ? control.text : L"");
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::CheckBox; }

    void SetText(const std::wstring& text) override {
        m_text = text;
        m_box->setText(QString::fromStdWString(text));
    }

    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == BM_GETCHECK) {
            handled = true;
            return m_box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        }
        if (message == BM_SETCHECK) {
            handled = true;
            m_box->setChecked(wParam == BST_CHECKED);
            return 0;
        }
        return NativeWindow::ControlMessage(message, wParam, lParam, handled);
    }

private:
    QCheckBox* m_box;
};

class GroupBox : public NativeWindow {
public:
    GroupBox(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        m_box = new Routed<QGroupBox>(*this, dialog.Widget());
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A frame and its caption, nothing filled: the labels inside keep the dialog's face behind
        // them, the background their colours were chosen for (some styles tint a group's inside).
        m_box->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 0.5em; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
        SetWidget(m_box);
        SetText(control.text != nullptr ? control.text : L"");
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::GroupBox; }

    void SetText(const std::wstring& text) override {
        m_text = text;
        m_box->setTitle(QString::fromStdWString(text));
    }

    // A frame is drawn beneath the controls it frames, whatever their order in the template.
    void PlaceFromTemplate(const RECT& rect) override {
        NativeWindow::PlaceFromTemplate(rect);
        m_box->lower();
    }

private:
    QGroupBox* m_box;
};

}  // namespace

std::unique_ptr<NativeWindow> MakeButtonControl(HWND window, NativeWindow& dialog,
                                                const mfc::ControlTemplate& control) {
    if (control.kind == mfc::ControlKind::GroupBox) {
        return std::make_unique<GroupBox>(window, dialog, control);
    }
    if (control.kind == mfc::ControlKind::CheckBox) {
        return std::make_unique<CheckBox>(window, dialog, control);
    }
    return std::make_unique<PushButton>(window, dialog, control);
}

}  // namespace tovisk::user32::detail

int CButton::GetCheck() const {
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}
