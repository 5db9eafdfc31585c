// List views in report view: headed columns of text and rows inserted at a position.
#include <QHeaderView>
#include <QTableView>

#include "mfc/Controls.h"
#include "user32/detail/ListRows.h"
#include "user32/detail/NativeWindow.h"

namespace tovisk::user32::detail {

namespace {

// Puts the CListCtrl calls on top of a table view that shows the texts held in a ListRows model. A
// call turns its window handle into a ListControl through ListOf, and a handle that is no list
// view yields a failure value instead. Texts are read and written in the model, while the
// selection lives in the view. Columns must come first: without one, no row can be inserted.
class ListControl : public NativeWindow {
public:
    ListControl(HWND window, NativeWindow& dialog, const mfc::ControlTemplate& control)
        : NativeWindow(window, dialog.handle, control.id, control.style, 0) {
        // A table view keeps nothing per row, where a tree view lays out an item for each.
        m_list = new Routed<QTableView>(*this, dialog.Widget());
        // The view does not take ownership of the model. Setting it also creates the selection
        // model that SelectionMark reads.
        m_list->setModel(&m_rows);
        m_list->setSortingEnabled(false);
        m_list->setShowGrid(false);
        m_list->setWordWrap(false);
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->verticalHeader()->hide();
        m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Rows share one fixed height, so none has to be measured: a font 16 pixels high gives
        // rows of 20.
        m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
        m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_list->horizontalHeader()->setHighlightSections(false);
        SetWidget(m_list);
    }

    mfc::ControlKind Kind() const override { return mfc::ControlKind::ListView; }
    void SetText(const std::wstring& /*text*/) override {}

    // Drops the rows and their texts; the column headings stay.
    void DeleteAll() { m_rows.Clear(); }

    int SelectionMark() const {
        // Only fully selected rows are listed here, which suits the SelectRows behaviour set in
        // the constructor.
        const QModelIndexList selected = m_list->selectionModel()->selectedRows();
        return selected.isEmpty() ? -1 : selected.front().row();
    }

    // Selects `row` alone (nothing for a row that does not exist); the mark before.
    int SetSelectionMark(int row) {
        // Read before the selection is cleared, or the old mark would be lost. With row 4 marked,
        // passing -1 returns 4 and leaves nothing selected.
        const int previous = SelectionMark();
        m_list->clearSelection();
        if (row >= 0 && row < m_rows.Count()) {
            m_list->selectRow(row);
        }
        return previous;
    }

    int InsertColumn(int column, const QString& heading, int width) {
        if (column < 0) {
            return -1;
        }
        // A position past the end appends: with two columns, asking for 5 inserts at 2 and returns
        // 2.
        const int at = std::min(column, m_rows.columnCount(QModelIndex()));
        m_rows.InsertHeading(at, heading);
        // The header has a section to resize only once the heading is in. A negative width keeps
        // the default one.
        if (width >= 0) {
            m_list->horizontalHeader()->resizeSection(at, width);
        }
        return at;
    }

    int InsertItem(int row, std::wstring_view text) {
        if (row < 0 || m_rows.columnCount(QModelIndex()) == 0) {
            return -1;
        }
        // Returns where the row really went: with three rows, asking for 10 gives 3.
        return m_rows.Insert(row, text);
    }

    ListRows& Rows() { return m_rows; }

private:
    // Declared before the view, which reads it until it goes.
    ListRows m_rows;
    QTableView* m_list;
};

// The Kind() check is what makes the downcast valid, so no other class may report ListView.
ListControl* ListOf(HWND window) {
    NativeWindow* native = NativeOf(window);
    return native != nullptr && native->Kind() == mfc::ControlKind::ListView
               ? static_cast<ListControl*>(native)
               : nullptr;
}

}  // namespace

std::unique_ptr<NativeWindow> MakeListControl(HWND window, NativeWindow& dialog,
                                              const mfc::ControlTemplate& control) {
    return std::make_unique<ListControl>(window, dialog, control);
}

}  // namespace tovisk::user32::detail

using tovisk::user32::detail::ListOf;

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int /*format*/, int width) {
    auto* list = ListOf(m_hWnd);
    return list != nullptr ? list->InsertColumn(
                                 column, QString::fromWCharArray(heading != nullptr ? heading : L""), width)
                           : -1;
}

int CListCtrl::InsertItem(int row, LPCWSTR text) {
    auto* list = ListOf(m_hWnd);
    // A null text still inserts a row, with an empty first cell.
    return list != nullptr ? list->InsertItem(row, text != nullptr ? text : L"") : -1;
}

BOOL CListCtrl::SetItemText(int row, int column, LPCWSTR text) {
    auto* list = ListOf(m_hWnd);
    return list != nullptr && list->Rows().SetText(row, column, text != nullptr ? text : L"") ? TRUE : FALSE;
}

// An empty result may mean an empty cell, a position out of range or a handle that is no list
// view.
std::wstring CListCtrl::GetItemText(int row, int column) const {
    auto* list = ListOf(m_hWnd);
    return list != nullptr ? list->Rows().Text(row, column) : std::wstring();
}

BOOL CListCtrl::DeleteAllItems() {
    auto* list = ListOf(m_hWnd);
    if (list == nullptr) {
        return FALSE;
    }
    list->DeleteAll();
    return TRUE;
}

int CListCtrl::GetSelectionMark() const {
    const auto* list = ListOf(m_hWnd);
    return list != nullptr ? list->SelectionMark() : -1;
}

int CListCtrl::SetSelectionMark(int row) {
    auto* list = ListOf(m_hWnd);
    return list != nullptr ? list->SetSelectionMark(row) : -1;
}

int CListCtrl::GetItemCount() const {
    auto* list = ListOf(m_hWnd);
    // Asks the model and not the view, so rows the view has yet to hear of are counted too.
    return list != nullptr ? list->Rows().Count() : 0;
}
