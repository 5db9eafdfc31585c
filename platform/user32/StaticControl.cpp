// Static controls: text labels and icons. A label whose bound object paints it (a custom label)
// stops showing its own text, which then stays only its window text.
#include <QLabel>

#include "user32/detail/Icons.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

// Builds text labels and icon controls on a QLabel that is a child of the dialog's widget. The low
// two bits of the style choose the alignment, with left as the fallback. SetText keeps the window
// text in m_text and passes it to the label only for a text control that paints itself; Bound ends
// that when the bound object handles WM_PAINT.
Qt::Alignment AlignmentFor(DWORD style) {
    switch (style & 0x3) {
        case SS_CENTER:
            return Qt::AlignHCenter | Qt::AlignTop;
        case SS_RIGHT:
            return Qt::AlignRight | Qt::AlignTop;
        default:
            return Qt::AlignLeft | Qt::AlignTop;
    }
}

class StaticControl : public NativeWindow {
public:
    StaticControl(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0), m_kind(control.kind) {
        m_label = new Routed<QLabel>(*this, dialog.Widget());
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setAlignment(AlignmentFor(control.style));
        SetWidget(m_label);
        if (control.kind == mfc::ControlKind::Icon) {
            m_label->setPixmap(IconPixmap(LoadIconW(nullptr, MAKEINTRESOURCEW(control.iconId)), kIconSize));
        }
        // Comes last because SetText works on m_label, which must exist by then.
        SetText(control.text != nullptr ? control.text : L"");
    }

    mfc::ControlKind Kind() const override { return m_kind; }

    void SetText(const std::wstring& text) override {
        // The same text again needs no repaint.
        if (text == m_text) {
            return;
        }
        m_text = text;
        if (m_kind == mfc::ControlKind::Icon) {
            // An icon keeps its text only as window text: QLabel::setText would replace the
            // pixmap.
            return;
        }
        if (m_ownerPaints) {
            // The label must stay empty here, so a repaint is requested instead, giving the owner
            // the chance to draw the new text.
            m_label->update();
        } else {
            m_label->setText(QString::fromStdWString(text));
        }
    }

    void Bound() override {
        // Reads bound, so the object must be attached before this is called.
        if (bound->HandlesMessage(WM_PAINT)) {
            m_ownerPaints = true;
            // Clears the label directly, not through SetText, so that m_text keeps the window text
            // for the owner to read.
            m_label->setText(QString());
        }
    }

    void PlaceFromTemplate(const RECT& rect) override {
        if (m_kind == mfc::ControlKind::Icon) {
            // An icon control takes the size of its icon.
            m_label->setGeometry(rect.left, rect.top, kIconSize, kIconSize);
        } else {
            NativeWindow::PlaceFromTemplate(rect);
        }
    }

private:
    const mfc::ControlKind m_kind;
    QLabel* m_label;
    // Once set by Bound it stays set, and SetText no longer hands text to the label.
    bool m_ownerPaints = false;
};

}  // namespace

std::unique_ptr<NativeWindow> MakeStaticControl(HWND window, NativeWindow& dialog,
                                                const mfc::ControlTemplate& control) {
    return std::make_unique<StaticControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail
