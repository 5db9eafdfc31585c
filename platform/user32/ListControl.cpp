// List views in report view: headed columns of text and rows inserted at a position.
#include <QHeaderView>
#include <QTreeWidget>

#include "mfc/Controls.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::mfc::detail {

namespace {

class ListControl : public NativeWindow {
public:
    ListControl(HWND window, NativeWindow& dialog, const ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        m_list = new Routed<QTreeWidget>(*this, dialog.Widget());
        m_list->setRootIsDecorated(false);
        m_list->setUniformRowHeights(true);
        m_list->setSortingEnabled(false);
        m_list->setColumnCount(0);
        SetWidget(m_list);
    }

    ControlKind Kind() const override { return ControlKind::ListView; }
    void SetText(const std::wstring& /*text*/) override {}

    LRESULT ControlMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam, bool& handled) override {
        handled = true;
        switch (message) {
            case LVM_DELETEALLITEMS:
                m_list->clear();
                return TRUE;
            case LVM_GETITEMCOUNT:
                return m_list->topLevelItemCount();
            case LVM_GETSELECTIONMARK: {
                const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
                return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.front());
            }
            case LVM_SETSELECTIONMARK: {
                const int previous = static_cast<int>(ControlMessage(LVM_GETSELECTIONMARK, 0, 0, handled));
                m_list->clearSelection();
                if (QTreeWidgetItem* item = m_list->topLevelItem(static_cast<int>(lParam))) {
                    item->setSelected(true);
                    m_list->setCurrentItem(item);
                }
                return previous;
            }
            default:
                handled = false;
                return 0;
        }
    }

    int InsertColumn(int column, const QString& heading, int width) {
        const int count = m_list->columnCount();
        if (column < 0) {
            return -1;
        }
        const int at = std::min(column, count);
        QStringList headings;
        for (int i = 0; i < count; ++i) {
            headings << m_list->headerItem()->text(i);
        }
        headings.insert(at, heading);
        m_list->setColumnCount(count + 1);
        m_list->setHeaderLabels(headings);
        if (width >= 0) {
            m_list->header()->resizeSection(at, width);
        }
        return at;
    }

    int InsertItem(int row, const QString& text) {
        if (row < 0 || m_list->columnCount() == 0) {
            return -1;
        }
        const int at = std::min(row, m_list->topLevelItemCount());
        auto* item = new QTreeWidgetItem;
        item->setText(0, text);
        m_list->insertTopLevelItem(at, item);
        return at;
    }

    QTreeWidgetItem* Item(int row, int column) const {
        return column >= 0 && column < m_list->columnCount() ? m_list->topLevelItem(row) : nullptr;
    }

private:
    QTreeWidget* m_list;
};

ListControl* ListOf(HWND window) {
    return NativeOf(window) != nullptr && NativeOf(window)->Kind() == ControlKind::ListView
               ? static_cast<ListControl*>(NativeOf(window))
               : nullptr;
}

}  // namespace

std::unique_ptr<NativeWindow> MakeListControl(HWND window, NativeWindow& dialog,
                                              const ControlTemplate& control) {
    return std::make_unique<ListControl>(window, dialog, control);
}

}  // namespace tovisk::mfc::detail

using tovisk::mfc::detail::ListOf;

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int /*format*/, int width) {
    auto* list = ListOf(m_hWnd);
    return list != nullptr ? list->InsertColumn(
                                 column, QString::fromWCharArray(heading != nullptr ? heading : L""), width)
                           : -1;
}

int CListCtrl::InsertItem(int row, LPCWSTR text) {
    auto* list = ListOf(m_hWnd);
    return list != nullptr ? list->InsertItem(row, QString::fromWCharArray(text != nullptr ? text : L""))
                           : -1;
}

BOOL CListCtrl::SetItemText(int row, int column, LPCWSTR text) {
    auto* list = ListOf(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Item(row, column) : nullptr;
    if (item == nullptr) {
        return FALSE;
    }
    item->setText(column, QString::fromWCharArray(text != nullptr ? text : L""));
    return TRUE;
}

std::wstring CListCtrl::GetItemText(int row, int column) const {
    auto* list = ListOf(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Item(row, column) : nullptr;
    return item != nullptr ? item->text(column).toStdWString() : std::wstring();
}

BOOL CListCtrl::DeleteAllItems() {
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

int CListCtrl::GetSelectionMark() const {
    return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK));
}

int CListCtrl::SetSelectionMark(int row) {
    return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, row));
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}
