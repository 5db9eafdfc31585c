// The login the settings remember: the last profile chosen again and its user name filled in when
// the profile list is filled, and the profile and user name of each dial kept for the next start;
// with "Remember password", the password from the desktop's keyring, kept there once a login worked.
#include <algorithm>

#include "base/Log.h"
#include "settings/Keyring.h"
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
    FillRememberedPassword(profile);
}

void CMyToviskDlg::FillRememberedPassword(const std::wstring& profile) {
    std::wstring typed;
    m_password.GetWindowText(typed);
    if (!CSettingsStore::Instance()->Get().rememberPassword || !typed.empty()) {
        return;
    }
    std::wstring userName;
    m_userName.GetWindowText(userName);
    std::wstring password;
    std::wstring why;
    if (LookUpPassword(profile, userName, password, why)) {
        m_password.SetWindowText(password.c_str());
    } else if (!why.empty()) {
        CLog::Instance()->Write(L"Warning : The keyring could not be read: " + why + L"\n");
    }
    std::fill(password.begin(), password.end(), L'\0');
}

void CMyToviskDlg::RememberPassword() {
    if (!CSettingsStore::Instance()->Get().rememberPassword) {
        return;
    }
    // Kept once the login has worked, so that a mistyped password is never remembered.
    std::wstring profile;
    std::wstring userName;
    std::wstring password;
    m_profile.GetWindowText(profile);
    m_userName.GetWindowText(userName);
    m_password.GetWindowText(password);
    std::wstring why;
    if (!password.empty() && !StorePassword(profile, userName, password, why)) {
        CLog::Instance()->Write(L"Warning : The keyring could not keep the password: " + why + L"\n");
    }
    std::fill(password.begin(), password.end(), L'\0');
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
