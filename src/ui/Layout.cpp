// The main window's two layouts, full and compact, and the button that toggles them.
#include <string>

#include "res/resource.h"
#include "ui/MyToviskDlg.h"

namespace {

constexpr const wchar_t* kFullCaption = L"\u25B2";
constexpr const wchar_t* kCompactCaption = L"More";
constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

// The login group and what it holds: shown in the full layout only.
constexpr int kLoginControls[] = {IDC_LOGIN_GROUP, IDC_USER_NAME_CAPTION, IDC_PASSWORD_CAPTION,
                                  IDC_APN_CAPTION, IDC_USER_NAME,         IDC_PASSWORD,
                                  IDC_APN};

}  // namespace

void CMyToviskDlg::ShowFullLayout() {
    SetWindowPos(nullptr, 0, 0, kLayoutWidth, kFullLayoutHeight, kResizeOnly);
    for (int id : kLoginControls) {
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    }
    m_layout.SetWindowText(kFullCaption);
}

void CMyToviskDlg::ShowCompactLayout() {
    SetWindowPos(nullptr, 0, 0, kLayoutWidth, kCompactLayoutHeight, kResizeOnly);
    for (int id : kLoginControls) {
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    m_layout.SetWindowText(kCompactCaption);
}

void CMyToviskDlg::OnBnClickedLayout() {
    std::wstring caption;
    m_layout.GetWindowText(caption);
    if (caption == kFullCaption) {
        ShowCompactLayout();
    } else {
        ShowFullLayout();
    }
}
