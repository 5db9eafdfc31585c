// Window classes for the framework's tests: a dialog whose handlers record what reaches them, a base
// class whose map the dialog's map chains to, and a control class that paints itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mfc/AfxWin.h"
#include "support/TestResources.h"

namespace framework_test {

inline constexpr UINT WM_TEST_POSTED = WM_USER + 1;
inline constexpr UINT WM_TEST_SENT = WM_USER + 2;
inline constexpr UINT WM_TEST_BASE = WM_USER + 3;

// Paints its whole client area in one colour.
class CSolidLabel : public CStatic {
public:
    COLORREF m_color = RGB(255, 0, 0);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// A base dialog class with handlers of its own, for map chaining.
class CBaseTestDialog : public CDialog {
public:
    using CDialog::CDialog;
    std::vector<std::wstring> m_log;

protected:
    LRESULT OnBaseMessage(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};

class CTestDialog : public CBaseTestDialog {
public:
    CTestDialog() : CBaseTestDialog(kDialog) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CSolidLabel m_painted;
    CComboBox m_combo;
    CDateTimeCtrl m_date;
    CListCtrl m_list;
    CButton m_button;
    DWORD m_handlerThread = 0;
    // Run by OnInitDialog after the base class's, when set.
    std::function<void(CTestDialog&)> m_onInit;

protected:
    // Replaces the base class's handler of the same message.
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnButton();
    void OnCommandA();
    void OnDateChange(NMHDR* header, LRESULT* result);
    LRESULT OnPosted(WPARAM wParam, LPARAM lParam);
    LRESULT OnSent(WPARAM wParam, LPARAM lParam);
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()
};

}  // namespace framework_test
