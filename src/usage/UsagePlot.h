// The usage window's plot: a bar per day of the period on the traffic graph's dark gradient, each
// bar's height its day's total against the largest day, with today's bar lighter, and a line at
// the daily share of the data limit when there is one.
#pragma once

#include <vector>

#include "mfc/AfxWin.h"

class CUsagePlot : public CStatic {
public:
    CUsagePlot();
    ~CUsagePlot() override;

    // Bytes per day from the period's first day; `today` its index (-1 when outside), `dailyShare`
    // the limit divided by the period's days (0 for none). Repaints.
    void SetDays(std::vector<long long> totals, int today, long long dailyShare);

    std::vector<long long> m_totals;
    int m_today = -1;
    long long m_dailyShare = 0;

protected:
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
