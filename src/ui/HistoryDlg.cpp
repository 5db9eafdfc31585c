/*
 * Lists the recorded connections that start within two picked days, and totals their traffic.
 * Opening the window binds the controls, adds the columns and fills the list once. After that each
 * change of a picker goes through OnDateTimeChange, which lets only ordered ranges reach FillList.
 * FillList asks the history store for the first and last matching index, then tests each record in
 * between by its start time.
 */
#include "ui/HistoryDlg.h"

#include <string>
#include <tuple>
#include <vector>

#include "history/History.h"
#include "history/HistoryTexts.h"
#include "res/resource.h"

namespace {

struct Column {
    const wchar_t* heading;
    int width;
};

// The position here is the column number that FillList writes to, 0 for the date up to 4 for the
// uploaded amount, so a change of order must be made in both places.
constexpr Column kColumns[] = {
    {L"Date", 100}, {L"Start Time", 80}, {L"End Time", 80}, {L"Downloaded", 80}, {L"Uploaded", 80},
};

// Stored times are UTC and are shown as they are.
SYSTEMTIME CalendarTime(const FILETIME& stamp) {
    // Zeroed first, since the result of the conversion is not checked.
    SYSTEMTIME time{};
    FileTimeToSystemTime(&stamp, &time);
    return time;
}

// The pickers' time of day is whatever the user's clock held when they opened; only days count.
auto DayOf(const SYSTEMTIME& time) {
    // Tuples compare year first, then month, then day, so 31 December 2023 comes before 1 January
    // 2024.
    return std::make_tuple(time.wYear, time.wMonth, time.wDay);
}

}  // namespace

BEGIN_MESSAGE_MAP(CHistoryDlg, CDialog)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_FROM_DATE, &CHistoryDlg::OnDateTimeChange)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_TO_DATE, &CHistoryDlg::OnDateTimeChange)
END_MESSAGE_MAP()

CHistoryDlg::CHistoryDlg(CWnd* parent) : CDialog(IDD_HISTORY, parent) {}

CHistoryDlg::~CHistoryDlg() = default;

void CHistoryDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FROM_DATE, m_fromPicker);
    DDX_Control(dx, IDC_TO_DATE, m_toPicker);
    DDX_Control(dx, IDC_TOTAL_DOWNLOADED, m_totalDownloadedLabel);
    DDX_Control(dx, IDC_TOTAL_UPLOADED, m_totalUploadedLabel);
    DDX_Control(dx, IDC_HISTORY_LIST, m_list);
}

BOOL CHistoryDlg::OnInitDialog() {
    // The base call runs the data exchange that attaches the list and the pickers; nothing below
    // works before it.
    CDialog::OnInitDialog();
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        m_list.InsertColumn(column, kColumns[column].heading, LVCFMT_LEFT, kColumns[column].width);
    }
    // Both pickers start on today: the range opens as the current month up to today.
    SYSTEMTIME from{};
    m_fromPicker.GetTime(&from);
    // Opened on 17 May, the window lists 1 May to 17 May.
    from.wDay = 1;
    m_fromPicker.SetTime(&from);
    SYSTEMTIME to{};
    m_toPicker.GetTime(&to);
    FillList(from, to);
    return TRUE;
}

void CHistoryDlg::OnDateTimeChange(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
    SYSTEMTIME from{};
    SYSTEMTIME to{};
    m_fromPicker.GetTime(&from);
    m_toPicker.GetTime(&to);
    // Equal days pass and give a one-day range. A reversed range returns before FillList, so the
    // former rows and totals stay.
    if (DayOf(from) > DayOf(to)) {
        MessageBoxW(nullptr, L"Invalid date range", L"Error", MB_OK);
        return;
    }
    FillList(from, to);
}

void CHistoryDlg::FillList(const SYSTEMTIME& fromDate, const SYSTEMTIME& toDate) {
    // Rows and totals are reset before the search, so the early return below leaves an empty list
    // with zero totals.
    m_list.DeleteAllItems();
    m_totalDownloadedLabel.SetWindowText(L"Total Downloaded : 0");
    m_totalUploadedLabel.SetWindowText(L"Total Uploaded : 0");
    float downloaded = 0;
    float uploaded = 0;

    const CHistory* history = CHistory::Instance();
    int first = -1;
    int last = -1;
    history->FindRange(fromDate, toDate, first, last);
    FILETIME from{};
    FILETIME to{};
    if (first < 0 || last < 0 || !DayRangeBounds(fromDate, toDate, from, to)) {
        return;
    }
    const std::vector<HistoryRecord>& records = history->GetRecords();
    // The last index is included: 3 and 5 visit records 3, 4 and 5.
    for (int i = first; i <= last; ++i) {
        const HistoryRecord& record = records[static_cast<std::size_t>(i)];
        // A file out of start order can hold connections from outside the range between the two ends.
        if (!StartsWithin(record, from, to)) {
            continue;
        }
        const SYSTEMTIME start = CalendarTime(record.startTime);
        const SYSTEMTIME end = CalendarTime(record.endTime);
        const float received = static_cast<float>(record.bytesReceived);
        const float sent = static_cast<float>(record.bytesSent);
        // Each row goes on top, so the newest connection comes first.
        m_list.InsertItem(0, DateText(start).c_str());
        // Row 0 is the row just inserted.
        m_list.SetItemText(0, 1, TimeText(start).c_str());
        m_list.SetItemText(0, 2, TimeText(end).c_str());
        m_list.SetItemText(0, 3, MegabytesText(L"", received).c_str());
        m_list.SetItemText(0, 4, MegabytesText(L"", sent).c_str());
        // Only listed rows are added, so the totals agree with the rows shown.
        downloaded += received;
        uploaded += sent;
    }
    m_totalDownloadedLabel.SetWindowText(MegabytesText(L"Total Downloaded : ", downloaded).c_str());
    m_totalUploadedLabel.SetWindowText(MegabytesText(L"Total Uploaded : ", uploaded).c_str());
}
