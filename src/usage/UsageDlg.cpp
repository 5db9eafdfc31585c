/*
 * Shows the usage figures in a modal window. The base class's OnInitDialog comes first, because
 * the controls must be tied to the members through DoDataExchange before anything is written to
 * them; then the list gets its columns and Fill does the rest. Fill reads the settings and History
 * anew on each call, while the live connection stays the copy taken at construction. The texts
 * come ready made from MakeUsageReport, and the plot gets the raw day totals.
 */
#include "usage/UsageDlg.h"

#include <ctime>
#include <iterator>

#include "history/History.h"
#include "res/resource.h"
#include "settings/SettingsStore.h"
#include "usage/UsageLimits.h"

namespace {

struct Column {
    const wchar_t* heading;
    int width;
};

constexpr Column kColumns[] = {{L"Period", 170}, {L"Down", 75}, {L"Up", 75}, {L"Total", 75}};

// dayStarts holds one entry more than there are days, since the last one closes the last day. With
// starts 0, 86400 and 172800, a `now` of 90000 gives 1; a time outside them, or an empty list,
// gives -1.
int TodayIndex(const PeriodUsage& usage, UnixTime now) {
    for (std::size_t day = 0; day + 1 < usage.dayStarts.size(); ++day) {
        if (usage.dayStarts[day] <= now && now < usage.dayStarts[day + 1]) {
            return static_cast<int>(day);
        }
    }
    return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CUsageDlg, CDialog)
END_MESSAGE_MAP()

CUsageDlg::CUsageDlg(const LiveConnection& live, CWnd* parent) : CDialog(IDD_USAGE, parent), m_live(live) {}

CUsageDlg::~CUsageDlg() = default;

void CUsageDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_USAGE_PERIOD, m_period);
    DDX_Control(dx, IDC_USAGE_DATA, m_data);
    DDX_Control(dx, IDC_USAGE_DATA_LIMIT, m_dataLimit);
    DDX_Control(dx, IDC_USAGE_TIME, m_time);
    DDX_Control(dx, IDC_USAGE_PROJECTION, m_projection);
    DDX_Control(dx, IDC_USAGE_PLOT, m_plot);
    DDX_Control(dx, IDC_USAGE_PREVIOUS, m_previous);
}

BOOL CUsageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        m_previous.InsertColumn(column, kColumns[column].heading, LVCFMT_LEFT, kColumns[column].width);
    }
    Fill(static_cast<UnixTime>(std::time(nullptr)));
    return TRUE;
}

void CUsageDlg::Fill(UnixTime now) {
    const UsageSettings& settings = CSettingsStore::Instance()->Get().usage;
    const std::vector<HistoryRecord>& records = CHistory::Instance()->GetRecords();
    const PeriodUsage usage = ComputePeriodUsage(records, m_live, settings, now);
    const UsageReport report =
        MakeUsageReport(usage, PreviousPeriods(records, settings, now, kPreviousPeriods), settings, now);
    m_period.SetWindowText(report.period.c_str());
    m_data.SetWindowText(report.data.c_str());
    m_dataLimit.SetWindowText(report.dataLimit.c_str());
    m_time.SetWindowText(report.time.c_str());
    m_projection.SetWindowText(report.projection.c_str());
    const auto days = static_cast<long long>(usage.dayTotals.size());
    // The limit spread evenly over the days: 3000 MB over 30 days is 100,000,000 bytes a day. A
    // prepaid allowance has no end to spread it to, so it gets 0, which draws no line.
    const long long share = days > 0 && usage.period.end != kNoEnd ? DataLimitBytes(settings) / days : 0;
    m_plot.SetDays(usage.dayTotals, TodayIndex(usage, now), share);
    // Without this a second call would add its rows to those of the first.
    m_previous.DeleteAllItems();
    for (std::size_t i = 0; i < report.previous.size(); ++i) {
        const UsageReport::Row& row = report.previous[i];
        const int item = static_cast<int>(i);
        // InsertItem creates the row and sets its first column; the other three can only be set
        // once the row exists.
        m_previous.InsertItem(item, row.period.c_str());
        m_previous.SetItemText(item, 1, row.received.c_str());
        m_previous.SetItemText(item, 2, row.sent.c_str());
        m_previous.SetItemText(item, 3, row.total.c_str());
    }
}
