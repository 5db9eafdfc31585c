// The controls' calls: combo boxes insert at a position whatever their sort style, date pickers
// keep date and time and tell only the user's changes, list views hold rows of columns.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <tuple>
#include <vector>

#include "support/TestDialog.h"
#include "user32/detail/NativeWindow.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

using tovisk::user32::testing::ModalAnswer;

void WithDialog(const std::function<void(CTestDialog&)>& body) {
    TestResources resources;
    CTestDialog dialog;
    ModalAnswer answer([&](CDialog&) {
        body(dialog);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

TEST(Controls, ComboBoxInsertsAtThePositionAskedAndReadsItsSelection) {
    WithDialog([](CTestDialog& dialog) {
        CComboBox& combo = dialog.m_combo;
        // The template's items in their order, nothing selected.
        EXPECT_EQ(combo.GetCount(), 3);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
        std::wstring text;
        combo.GetWindowText(text);
        EXPECT_EQ(text, L"");

        combo.ResetContent();
        EXPECT_EQ(combo.InsertString(0, L"Zulu"), 0);
        EXPECT_EQ(combo.InsertString(1, L"Alpha"), 1);  // sort style or not, position 1
        EXPECT_EQ(combo.InsertString(-1, L"Mike"), 2);
        EXPECT_EQ(combo.InsertString(9, L"Out of range"), CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
        combo.GetLBText(1, text);
        EXPECT_EQ(text, L"Alpha");

        EXPECT_EQ(combo.SetCurSel(2), 2);
        combo.GetWindowText(text);
        EXPECT_EQ(text, L"Mike");
        EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    });
}

TEST(Controls, DatePickerKeepsItsDateAndTimeOfDay) {
    WithDialog([](CTestDialog& dialog) {
        SYSTEMTIME now{};
        EXPECT_EQ(dialog.m_date.GetTime(&now), GDT_VALID);
        EXPECT_GE(now.wYear, 2024);

        SYSTEMTIME set{2026, 3, 0, 15, 13, 14, 15, 0};
        EXPECT_TRUE(dialog.m_date.SetTime(&set));
        SYSTEMTIME read{};
        dialog.m_date.GetTime(&read);
        EXPECT_EQ(std::tie(read.wYear, read.wMonth, read.wDay, read.wHour, read.wMinute),
                  std::tie(set.wYear, set.wMonth, set.wDay, set.wHour, set.wMinute));
        SYSTEMTIME invalid{2026, 2, 0, 30, 0, 0, 0, 0};
        EXPECT_FALSE(dialog.m_date.SetTime(&invalid));
    });
}

TEST(Controls, DateChangesReachTheDialogAsNotifications) {
    TestResources resources;
    CTestDialog dialog;
    ModalAnswer answer([&](CDialog&) {
        SYSTEMTIME set{2026, 3, 0, 15, 0, 0, 0, 0};
        dialog.m_date.SetTime(&set);  // a program's change: no notification
        auto* picker =
            static_cast<QDateTimeEdit*>(tovisk::user32::detail::NativeOf(dialog.m_date.m_hWnd)->Widget());
        picker->setDate(QDate(2026, 3, 1));  // as the user's pick
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(std::count(dialog.m_log.begin(), dialog.m_log.end(), L"date 1"), 1);
    EXPECT_EQ(std::count(dialog.m_log.begin(), dialog.m_log.end(), L"date 15"), 0);
}

TEST(Controls, ListViewHoldsRowsOfColumnsInsertedAtTheTop) {
    WithDialog([](CTestDialog& dialog) {
        CListCtrl& list = dialog.m_list;
        EXPECT_EQ(list.InsertItem(0, L"no columns yet"), -1);
        EXPECT_EQ(list.InsertColumn(0, L"Date", LVCFMT_LEFT, 100), 0);
        EXPECT_EQ(list.InsertColumn(1, L"Start Time", LVCFMT_LEFT, 80), 1);
        for (const wchar_t* day : {L"01/03/2026", L"02/03/2026"}) {
            EXPECT_EQ(list.InsertItem(0, day), 0);
            EXPECT_TRUE(list.SetItemText(0, 1, L"10:00:00"));
        }
        EXPECT_FALSE(list.SetItemText(0, 2, L"no such column"));
        EXPECT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), L"02/03/2026");
        EXPECT_EQ(list.GetItemText(1, 1), L"10:00:00");
        EXPECT_TRUE(list.DeleteAllItems());
        EXPECT_EQ(list.GetItemCount(), 0);
    });
}

// What the list's view shows, top row first: the cells of every row.
std::vector<std::vector<QString>> ViewRows(HWND list) {
    const auto* view =
        qobject_cast<const QAbstractItemView*>(tovisk::user32::detail::NativeOf(list)->Widget());
    const QAbstractItemModel* model = view->model();
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < model->columnCount(); ++column) {
            rows.back().push_back(model->index(row, column).data().toString());
        }
    }
    return rows;
}

// The view hears of rows inserted at the top once the loop runs, and at once of a row inserted
// further down, with every row it did not know of yet before it; texts changed later reach it too.
TEST(Controls, ListViewShowsTheRowsInTheirOrderWhereverTheyWereInserted) {
    using Rows = std::vector<std::vector<QString>>;
    WithDialog([](CTestDialog& dialog) {
        CListCtrl& list = dialog.m_list;
        list.InsertColumn(0, L"Date", LVCFMT_LEFT, 100);
        list.InsertColumn(1, L"Start Time", LVCFMT_LEFT, 80);
        for (const wchar_t* day : {L"01/03/2026", L"02/03/2026", L"03/03/2026"}) {
            list.InsertItem(0, day);
            list.SetItemText(0, 1, L"10:00:00");
        }
        tovisk::user32::testing::ProcessPending();
        EXPECT_EQ(ViewRows(list.m_hWnd),
                  (Rows{{"03/03/2026", "10:00:00"}, {"02/03/2026", "10:00:00"}, {"01/03/2026", "10:00:00"}}));
        list.InsertItem(0, L"04/03/2026");
        EXPECT_EQ(list.InsertItem(2, L"middle"), 2);
        EXPECT_EQ(list.InsertItem(99, L"last"), 5);
        EXPECT_TRUE(list.SetItemText(4, 1, L"11:11:11"));
        EXPECT_EQ(ViewRows(list.m_hWnd), (Rows{{"04/03/2026", ""},
                                               {"03/03/2026", "10:00:00"},
                                               {"middle", ""},
                                               {"02/03/2026", "10:00:00"},
                                               {"01/03/2026", "11:11:11"},
                                               {"last", ""}}));
        EXPECT_EQ(list.GetItemText(4, 1), L"11:11:11");
        EXPECT_EQ(list.GetItemText(5, 0), L"last");
        EXPECT_TRUE(list.DeleteAllItems());
        tovisk::user32::testing::ProcessPending();
        EXPECT_TRUE(ViewRows(list.m_hWnd).empty());
    });
}

// A control object whose window is not there (never made, or of another kind) fails each call
// and reads as empty: nothing says it succeeded, and no time is reported that was never read.
TEST(Controls, WithoutTheirWindowTheControlsFailAndReadAsEmpty) {
    WithDialog([](CTestDialog& dialog) {
        for (const HWND window : {HWND{nullptr}, dialog.GetDlgItem(kPassword)->m_hWnd}) {
            CComboBox combo;
            combo.m_hWnd = window;
            EXPECT_EQ(combo.InsertString(0, L"Zulu"), CB_ERR);
            EXPECT_EQ(combo.SetCurSel(0), CB_ERR);
            EXPECT_EQ(combo.GetCurSel(), CB_ERR);
            EXPECT_EQ(combo.GetCount(), 0);
            EXPECT_FALSE(combo.GetDroppedState());
            std::wstring text = L"kept?";
            combo.GetLBText(0, text);
            EXPECT_EQ(text, L"");

            CDateTimeCtrl date;
            date.m_hWnd = window;
            SYSTEMTIME time{2026, 3, 0, 15, 13, 14, 15, 0};
            EXPECT_EQ(date.GetTime(&time), GDT_NONE);
            EXPECT_FALSE(date.SetTime(&time));

            CListCtrl list;
            list.m_hWnd = window;
            EXPECT_FALSE(list.DeleteAllItems());
            EXPECT_EQ(list.GetItemCount(), 0);
            EXPECT_EQ(list.GetSelectionMark(), -1);
            EXPECT_EQ(list.SetSelectionMark(0), -1);
            combo.m_hWnd = date.m_hWnd = list.m_hWnd = nullptr;
        }
        // A picker asked for its time without a place to put it.
        EXPECT_EQ(dialog.m_date.GetTime(nullptr), GDT_NONE);
    });
}

TEST(Controls, EditsHideWhatIsTypedInAPasswordField) {
    WithDialog([](CTestDialog& dialog) {
        CWnd* password = dialog.GetDlgItem(kPassword);
        password->SetWindowText(L"secret");
        std::wstring text;
        password->GetWindowText(text);
        EXPECT_EQ(text, L"secret");
        auto* edit = static_cast<QLineEdit*>(tovisk::user32::detail::NativeOf(password->m_hWnd)->Widget());
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->displayText().indexOf(QStringLiteral("secret")), -1);
    });
}

}  // namespace
}  // namespace framework_test
