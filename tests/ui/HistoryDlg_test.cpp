// The history dialog: the current month on opening, the rows newest first in megabytes, the totals
// as the sums of the range, a range across midnight, and a range the wrong way round.
#include "ui/HistoryDlg.h"

#include <gtest/gtest.h>

#include <QDate>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/History.h"
#include "support/UiTestSupport.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/MessageBoxRecorder.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

using Row = std::vector<std::wstring>;

SYSTEMTIME Utc(const QDate& day, WORD hour, WORD minute, WORD second) {
    return {static_cast<WORD>(day.year()),
            static_cast<WORD>(day.month()),
            0,
            static_cast<WORD>(day.day()),
            hour,
            minute,
            second,
            0};
}

SYSTEMTIME Day(WORD year, WORD month, WORD day) {
    return {year, month, 0, day, 0, 0, 0, 0};
}

class HistoryDialog : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CHistory::Shutdown();
    }
    void TearDown() override {
        CHistory::Shutdown();
        UiTest::TearDown();
    }

    static void UseFixture(const char* name) {
        std::filesystem::copy_file(std::filesystem::path(TOVISK_FIXTURES) / "history" / name, "History");
    }

    // Opens the dialog, hands it to `body` once it shows, then ends it with OK.
    static void WithDialog(const std::function<void(CHistoryDlg&)>& body) {
        CHistoryDlg dialog;
        seams::ModalAnswer answer([&](CDialog&) {
            body(dialog);
            dialog.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }

    static std::vector<Row> Rows(const CHistoryDlg& dialog) {
        std::vector<Row> rows;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            Row cells;
            for (int column = 0; column < 5; ++column) {
                cells.push_back(dialog.m_list.GetItemText(row, column));
            }
            rows.push_back(cells);
        }
        return rows;
    }

    static std::pair<std::wstring, std::wstring> Totals(const CHistoryDlg& dialog) {
        std::wstring downloaded;
        std::wstring uploaded;
        dialog.m_totalDownloadedLabel.GetWindowText(downloaded);
        dialog.m_totalUploadedLabel.GetWindowText(uploaded);
        return {downloaded, uploaded};
    }

    static void Pick(CDateTimeCtrl& picker, const SYSTEMTIME& day) { seams::PickDate(picker.m_hWnd, day); }

    tovisk::win32::MessageBoxRecorder m_boxes{IDOK};
};

std::wstring DateText(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy")).toStdWString();
}

TEST_F(HistoryDialog, OpensOnTheCurrentMonthUpToTodayNewestFirst) {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    CHistory* history = CHistory::Instance();
    // Started the evening before the month began: outside, though it ended inside.
    history->AddRecord(7340032, 7340032, Utc(first.addDays(-1), 23, 30, 0), Utc(first, 0, 30, 0));
    history->AddRecord(3000, 1048576, Utc(first, 0, 0, 0), Utc(first, 1, 2, 3));
    history->AddRecord(5000, 2097152, Utc(today, 0, 0, 1), Utc(today, 0, 10, 0));
    history->AddRecord(7340032, 7340032, Utc(today.addDays(1), 0, 0, 5), Utc(today.addDays(1), 1, 0, 0));
    CHistory::Shutdown();

    WithDialog([&](CHistoryDlg& dialog) {
        SYSTEMTIME from{};
        dialog.m_fromPicker.GetTime(&from);
        EXPECT_EQ(from.wDay, 1);
        EXPECT_EQ(from.wMonth, today.month());
        const std::vector<Row> expected = {
            {DateText(today), L"00:00:01", L"00:10:00", L"0.00 MB", L"2.00 MB"},
            {DateText(first), L"00:00:00", L"01:02:03", L"0.00 MB", L"1.00 MB"},
        };
        EXPECT_EQ(Rows(dialog), expected);
        // 3000 and 5000 bytes show as 0.00 MB each, yet their sum counts: 8000 bytes is 0.01 MB.
        EXPECT_EQ(Totals(dialog), std::make_pair(std::wstring(L"Total Downloaded : 0.01 MB"),
                                                 std::wstring(L"Total Uploaded : 3.00 MB")));
    });
    EXPECT_TRUE(m_boxes.boxes().empty());
}

TEST_F(HistoryDialog, WithoutAHistoryFileTheListIsEmptyAndTheTotalsZero) {
    WithDialog([](CHistoryDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_EQ(Totals(dialog),
                  std::make_pair(std::wstring(L"Total Downloaded : 0"), std::wstring(L"Total Uploaded : 0")));
    });
}

TEST_F(HistoryDialog, RangesOfDaysPickedByTheUser) {
    UseFixture("march_2020");
    WithDialog([&](CHistoryDlg& dialog) {
        Pick(dialog.m_fromPicker, Day(2020, 3, 10));
        Pick(dialog.m_toPicker, Day(2020, 3, 15));
        // 15 March 23:30 is in though it ended the next day; 9 March 23:30 is out though it ended on
        // the 10th; the February connection that the file holds between them is out.
        const std::vector<Row> range = {
            {L"15/03/2020", L"23:30:00", L"00:20:00", L"3.00 MB", L"1.00 MB"},
            {L"12/03/2020", L"12:00:00", L"12:45:30", L"-1.00 MB", L"0.50 MB"},
            {L"10/03/2020", L"08:15:00", L"09:00:00", L"1.00 MB", L"0.00 MB"},
        };
        EXPECT_EQ(Rows(dialog), range);
        EXPECT_EQ(Totals(dialog), std::make_pair(std::wstring(L"Total Downloaded : 3.00 MB"),
                                                 std::wstring(L"Total Uploaded : 1.50 MB")));

        // One day in both pickers is a range of that day, whatever time of day each picker holds.
        Pick(dialog.m_fromPicker, Day(2020, 3, 12));
        Pick(dialog.m_toPicker, Day(2020, 3, 12));
        const std::vector<Row> oneDay = {range[1]};
        EXPECT_EQ(Rows(dialog), oneDay);
        EXPECT_EQ(Totals(dialog), std::make_pair(std::wstring(L"Total Downloaded : -1.00 MB"),
                                                 std::wstring(L"Total Uploaded : 0.50 MB")));
        EXPECT_TRUE(m_boxes.boxes().empty());

        // The wrong way round: the box, and the list stays as it was.
        Pick(dialog.m_fromPicker, Day(2020, 3, 20));
        ASSERT_EQ(m_boxes.boxes().size(), 1u);
        EXPECT_EQ(m_boxes.boxes()[0].text, L"Invalid date range");
        EXPECT_EQ(m_boxes.boxes()[0].caption, L"Error");
        EXPECT_EQ(m_boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(Rows(dialog), oneDay);

        Pick(dialog.m_fromPicker, Day(2020, 3, 1));
        Pick(dialog.m_toPicker, Day(2020, 3, 31));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 5);
        const std::string path = std::string(TOVISK_BUILD_DIR) + "/history-dialog.png";
        EXPECT_TRUE(seams::SaveWindowImage(dialog.m_hWnd, path));
    });
}

}  // namespace
}  // namespace ui_test
