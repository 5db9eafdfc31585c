// Push buttons, which tell their dialog of a click, and group boxes, which frame the controls over
// them and take no input.
#include <QGroupBox>
#include <QPushButton>

#include "user32/detail/NativeWindow.h"

namespace tovisk::mfc::detail {

namespace {

class PushButton : public NativeWindow {
public:
    PushButton(HWND window, NativeWindow& dialog, const ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0), m_kind(control.kind) {
        m_button = new Routed<QPushButton>(*this, dialog.Widget());
        m_button->setAutoDefault(false);
        m_button->setDefault(control.kind == ControlKind::DefPushButton);
        SetWidget(m_button);
        QObject::connect(m_button, &QPushButton::clicked, [this] {
            ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                           reinterpret_cast<LPARAM>(handle));
        });
        SetText(control.text != nullptr ? control.text : L"");
    }

    ControlKind Kind() const override { return m_kind; }

    void SetText(const std::wstring& text) override {
        m_text = text;
        m_button->setText(QString::fromStdWString(text));
    }

private:
    const ControlKind m_kind;
    QPushButton* m_button;
};

class GroupBox : public NativeWindow {
public:
    GroupBox(HWND window, NativeWindow& dialog, const ControlTemplate& control)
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

    ControlKind Kind() const override { return ControlKind::GroupBox; }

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
                                                const ControlTemplate& control) {
    if (control.kind == ControlKind::GroupBox) {
        return std::make_unique<GroupBox>(window, dialog, control);
    }
    return std::make_unique<PushButton>(window, dialog, control);
}

}  // namespace tovisk::mfc::detail
