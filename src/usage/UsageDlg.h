// The usage window: this period's data and time against the limits, the projection, a bar per day
// and the twelve periods before, from History and the live connection. Modal, opened from the tray.
#pragma once

#include "mfc/AfxWin.h"
#include "usage/UsagePlot.h"
#include "usage/UsageReport.h"

class CUsageDlg : public CDialog {
public:
    // The live connection counts as if it had ended now.
    explicit CUsageDlg(const LiveConnection& live, CWnd* parent = nullptr);
    ~CUsageDlg() override;

    // Computes the usage as of `now` and fills the window.
    void Fill(UnixTime now);

    CStatic m_period;
    CStatic m_data;
    CStatic m_dataLimit;
    CStatic m_time;
    CStatic m_projection;
    CUsagePlot m_plot;
    CListCtrl m_previous;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    LiveConnection m_live;
};

// The number of earlier periods the window lists.
inline constexpr int kPreviousPeriods = 12;
