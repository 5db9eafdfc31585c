// The small floating window that shows the traffic graph, with the current rates in its title. It
// stays on top, has no taskbar entry, is translucent until the pointer is over it, and its close box
// only hides it.
#pragma once

#include "mfc/AfxWin.h"
#include "ui/CtrlTraffic.h"

class CTrafficDlg : public CDialog {
public:
    CTrafficDlg();
    ~CTrafficDlg() override;

    // A rate report in kb/s: the graph gets its sample (the rate truncated) and its text, the title
    // both rates.
    void SetDownloadRate(float rate);
    void SetUploadRate(float rate);

    BOOL m_bMouseTracking;
    CCtrlTraffic m_traffic;
    float m_downloadRate;
    float m_uploadRate;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    void ShowRatesInTitle();
};
