// The login the settings remember: the last profile chosen again and its user name filled in when
// the profile list is filled, and the profile and user name of each dial kept for the next start.
#include "app/Log.h"
#include "settings/SettingsStore.h"
#include "ui/MyToviskDlg.h"

void CMyToviskDlg::SelectRememberedLogin() {
    const CSettingsStore* store = CSettingsStore::Instance();
    const std::wstring& last = store->Get().lastProfile;
    for (int i = 0; i < m_profile.GetCount(); ++i) {
        std::wstring name;
        m_profile.GetLBText(i, name);
        if (name == last) {
            m_profile.SetCurSel(i);
            break;
        }
    }
    std::wstring profile;
    m_profile.GetWindowText(profile);
    // A user name typed before the list came (a stick found late) is the user's, not ours to replace.
    std::wstring typed;
    m_userName.GetWindowText(typed);
    if (typed.empty()) {
        m_userName.SetWindowText(store->UserNameFor(profile).c_str());
    }
}

void CMyToviskDlg::RememberLogin(const std::wstring& profile, const std::wstring& userName) {
    CSettingsStore::Instance()->RememberLogin(profile, userName);
}

void CMyToviskDlg::ReportSettingsProblem() {
    const std::wstring problem = CSettingsStore::Instance()->TakeProblem();
    if (problem.empty()) {
        return;
    }
    CLog::Instance()->Write(L"Warning : " + problem + L"\n");
    ::MessageBoxW(m_hWnd, problem.c_str(), L"Settings", MB_OK);
}
