// The settings dialog, from the tray menu: the remembered login, connecting at start and after a
// drop, starting at login, and the usage limits. OK checks every field, saves the settings whole
// and applies them at once; a field that holds no number it takes is named and the dialog stays
// open.
#pragma once

#include <string>

#include "mfc/AfxWin.h"
#include "settings/Settings.h"
#include "usage/UsageTotals.h"

class CSettingsDlg : public CDialog {
public:
    // The live connection counts towards the period's use, against which the operator's figure is
    // taken.
    explicit CSettingsDlg(const LiveConnection& live, CWnd* parent = nullptr);
    ~CSettingsDlg() override;

    CButton m_remember;
    CStatic m_keyringNote;
    CButton m_connectAtStart;
    CButton m_startAtLogin;
    CButton m_reconnect;
    CEdit m_tries;
    CEdit m_dataLimit;
    CComboBox m_period;
    CEdit m_periodLength;
    CEdit m_operatorFigure;
    CEdit m_timeLimit;
    CComboBox m_action;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnStartPeriod();

    DECLARE_MESSAGE_MAP()

private:
    // The period's use in megabytes as this program counts it, and the period's start, by `settings`.
    long long UsedMb(const ToviskSettings& settings, long long& periodStart) const;

    LiveConnection m_live;
    // "Start the period now" was pressed: the cycle or allowance starts at this time on OK.
    long long m_startPeriodAt = 0;
};
