// The controls of the dialog templates, as the framework's classes. Each is bound to a control of a
// dialog through DDX_Control; their calls act on that control.
#pragma once

#include <string>

#include "mfc/Wnd.h"
#include "win32/SysTime.h"

class CStatic : public CWnd {};

class CButton : public CWnd {};

class CEdit : public CWnd {};

// A drop-down list. Its window text is the selected item's text.
class CComboBox : public CWnd {
public:
    // At `index` (-1: at the end), whatever the sort style says; returns the item's index or CB_ERR.
    int InsertString(int index, LPCWSTR text);
    void ResetContent();
    // -1 clears the selection; returns the index selected or CB_ERR.
    int SetCurSel(int index);
    int GetCurSel() const;
    int GetCount() const;
    // Whether its list is open.
    BOOL GetDroppedState() const;
    void GetLBText(int index, std::wstring& text) const;
};

// A date picker with a drop-down calendar. It holds a date and a time of day, shows the date in the
// long format, and tells its parent of every change the user makes (WM_NOTIFY, DTN_DATETIMECHANGE).
class CDateTimeCtrl : public CWnd {
public:
    DWORD GetTime(SYSTEMTIME* time) const;
    BOOL SetTime(const SYSTEMTIME* time);
};

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;
    SYSTEMTIME st;
};

// A list view in report view: columns of text, rows inserted at a position.
class CListCtrl : public CWnd {
public:
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1);
    // Returns the row's index, -1 on failure.
    int InsertItem(int row, LPCWSTR text);
    BOOL SetItemText(int row, int column, LPCWSTR text);
    std::wstring GetItemText(int row, int column) const;
    BOOL DeleteAllItems();
    int GetItemCount() const;
};
