// Drop-down list combo boxes and their messages. Inserting at a position keeps that position even
// with the sort style: only adding would sort, and nothing adds.
#include <QAbstractItemView>
#include <QComboBox>
#include <algorithm>
#include <cwchar>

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
        // Only the user's choice tells the dialog, as CB_SETCURSEL never does.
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

    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = true;
        const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        const auto* text = ParamAs<LPCWSTR>(lParam);
        switch (message) {
            case CB_INSERTSTRING: {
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
            case CB_RESETCONTENT:
                m_combo->clear();
                return 0;
            case CB_SETCURSEL:
                if (index < 0 || index >= m_combo->count()) {
                    m_combo->setCurrentIndex(-1);
                    return CB_ERR;
                }
                m_combo->setCurrentIndex(index);
                return index;
            case CB_GETCURSEL:
                return m_combo->currentIndex() < 0 ? CB_ERR : m_combo->currentIndex();
            case CB_GETCOUNT:
                return m_combo->count();
            case CB_GETDROPPEDSTATE:
                return m_combo->view() != nullptr && m_combo->view()->isVisible() ? TRUE : FALSE;
            case CB_GETLBTEXTLEN:
                return index < 0 || index >= m_combo->count() ? CB_ERR : m_combo->itemText(index).size();
            case CB_GETLBTEXT: {
                if (index < 0 || index >= m_combo->count() || lParam == 0) {
                    return CB_ERR;
                }
                const std::wstring item = m_combo->itemText(index).toStdWString();
                std::wmemcpy(ParamAs<LPWSTR>(lParam), item.c_str(), item.size() + 1);
                return static_cast<LRESULT>(item.size());
            }
            default:
                handled = false;
                return 0;
        }
    }

private:
    QComboBox* m_combo;
};

}  // namespace

std::unique_ptr<NativeWindow> MakeComboControl(HWND window, NativeWindow& dialog,
                                               const mfc::ControlTemplate& control) {
    return std::make_unique<ComboControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail

int CComboBox::InsertString(int index, LPCWSTR text) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::SetCurSel(int index) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::GetCurSel() const {
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::GetCount() const {
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

void CComboBox::GetLBText(int index, std::wstring& text) const {
    const auto length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) {
        text.clear();
        return;
    }
    text.assign(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
}
