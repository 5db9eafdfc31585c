// Drop-down list combo boxes. Inserting at a position keeps that position even
// with the sort style: only adding would sort, and nothing adds.
#include <QAbstractItemView>
#include <QComboBox>

#include "mfc/Controls.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

class ComboControl : public NativeWindow {
public:
    ComboControl(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        m_combo = new Routed<QComboBox>(*this, dialog.Widget());
        // The style's own text margin is wider than the templates were laid out for, and clips the
        // longest preference names.
        m_combo->setStyleSheet(QStringLiteral("QComboBox { padding-left: 2px; }"));
        SetWidget(m_combo);
        for (const wchar_t* item : control.items) {
            m_combo->addItem(QString::fromWCharArray(item));
        }
        // A drop-down list starts with nothing selected.
        m_combo->setCurrentIndex(-1);
        // Only the user's choice tells the dialog, as SetCurSel never does.
        QObject::connect(m_combo, &QComboBox::activated, [this] {
            ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(handle));
        });
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::ComboBox; }
    std::wstring Text() const override { return m_combo->currentText().toStdWString(); }
    void SetText(const std::wstring& /*text*/) override {}

    // The template's height is that of the open list; the closed box is as tall as its font asks.
    void PlaceFromTemplate(const RECT& rect) override {
        m_combo->setGeometry(rect.left, rect.top, rect.right - rect.left, m_combo->sizeHint().height());
    }

    int InsertString(int index, const wchar_t* text) {
        if (text == nullptr || index < -1 || index > m_combo->count()) {
            return CB_ERR;
        }
        const int at = index == -1 ? m_combo->count() : index;
        const int selected = m_combo->currentIndex();
        m_combo->insertItem(at, QString::fromWCharArray(text));
        // Inserting into an empty list must not select the new item.
        m_combo->setCurrentIndex(selected < 0 ? -1 : m_combo->currentIndex());
        return at;
    }

    void ResetContent() { m_combo->clear(); }

    int SetCurSel(int index) {
        if (index < 0 || index >= m_combo->count()) {
            m_combo->setCurrentIndex(-1);
            return CB_ERR;
        }
        m_combo->setCurrentIndex(index);
        return index;
    }

    int GetCurSel() const { return m_combo->currentIndex() < 0 ? CB_ERR : m_combo->currentIndex(); }
    int GetCount() const { return m_combo->count(); }
    bool IsDropped() const { return m_combo->view() != nullptr && m_combo->view()->isVisible(); }

    // Empty for an index that names no item.
    std::wstring ItemText(int index) const {
        return index < 0 || index >= m_combo->count() ? std::wstring()
                                                      : m_combo->itemText(index).toStdWString();
    }

private:
    QComboBox* m_combo;
};

ComboControl* ComboOf(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr && native->Kind() == mfc::ControlKind::ComboBox
               ? static_cast<ComboControl*>(native)
               : nullptr;
}

}  // namespace

std::unique_ptr<NativeWindow> MakeComboControl(HWND window, NativeWindow& dialog,
                                               const mfc::ControlTemplate& control) {
    return std::make_unique<ComboControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail

using tovisk::user32::detail::ComboOf;

// A combo box not made from a template answers as an empty one.
int CComboBox::InsertString(int index, LPCWSTR text) {
    auto* combo = ComboOf(m_hWnd);
    return combo != nullptr ? combo->InsertString(index, text) : CB_ERR;
}

void CComboBox::ResetContent() {
    if (auto* combo = ComboOf(m_hWnd)) {
        combo->ResetContent();
    }
}

int CComboBox::SetCurSel(int index) {
    auto* combo = ComboOf(m_hWnd);
    return combo != nullptr ? combo->SetCurSel(index) : CB_ERR;
}

int CComboBox::GetCurSel() const {
    const auto* combo = ComboOf(m_hWnd);
    return combo != nullptr ? combo->GetCurSel() : CB_ERR;
}

int CComboBox::GetCount() const {
    const auto* combo = ComboOf(m_hWnd);
    return combo != nullptr ? combo->GetCount() : 0;
}

BOOL CComboBox::GetDroppedState() const {
    const auto* combo = ComboOf(m_hWnd);
    return combo != nullptr && combo->IsDropped() ? TRUE : FALSE;
}

void CComboBox::GetLBText(int index, std::wstring& text) const {
    const auto* combo = ComboOf(m_hWnd);
    text = combo != nullptr ? combo->ItemText(index) : std::wstring();
}
