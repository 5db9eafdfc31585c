// The modal window that lists the recorded connections that started within a range of days, newest
// first, with their megabytes and the totals of the range. It only reads the history store.
#pragma once

#include "mfc/AfxWin.h"
#include "win32/SysTime.h"

class CHistoryDlg : public CDialog {
public:
    explicit CHistoryDlg(CWnd* parent = nullptr);
    ~CHistoryDlg() override;

    // Rebuilds the rows and the totals from the connections that started from fromDate to toDate.
    void FillList(const SYSTEMTIME& fromDate, const SYSTEMTIME& toDate);

    CDateTimeCtrl m_fromPicker;      // 1033
    CDateTimeCtrl m_toPicker;        // 1034
    CStatic m_totalDownloadedLabel;  // 1036
    CStatic m_totalUploadedLabel;    // 1037
    CListCtrl m_list;                // 1035

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnDateTimeChange(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
