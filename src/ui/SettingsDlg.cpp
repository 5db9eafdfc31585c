/*
 * Fills the settings dialog from the settings store and, on OK, turns the controls back into
 * settings. FormOf and ReadForm translate between typed texts and values, with the period's use as
 * an input to both. OK works on a copy: a form that ReadForm refuses changes nothing and leaves
 * the dialog open. Once the form is accepted, the keyring, the store and the autostart entry are
 * updated in that order, and a failed save does not hold back the autostart step.
 */
#include "ui/SettingsDlg.h"

#include <ctime>

#include "base/Log.h"
#include "history/History.h"
#include "res/resource.h"
#include "settings/Autostart.h"
#include "settings/Keyring.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsStore.h"
#include "usage/UsageLimits.h"

namespace {

UnixTime Now() {
    return static_cast<UnixTime>(std::time(nullptr));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_BN_CLICKED(IDC_SET_START_PERIOD, &CSettingsDlg::OnStartPeriod)
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(const LiveConnection& live, CWnd* parent)
    : CDialog(IDD_SETTINGS, parent), m_live(live) {}

CSettingsDlg::~CSettingsDlg() = default;

void CSettingsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SET_REMEMBER, m_remember);
    DDX_Control(dx, IDC_SET_KEYRING_NOTE, m_keyringNote);
    DDX_Control(dx, IDC_SET_CONNECT_AT_START, m_connectAtStart);
    DDX_Control(dx, IDC_SET_START_AT_LOGIN, m_startAtLogin);
    DDX_Control(dx, IDC_SET_RECONNECT, m_reconnect);
    DDX_Control(dx, IDC_SET_TRIES, m_tries);
    DDX_Control(dx, IDC_SET_DATA_LIMIT, m_dataLimit);
    DDX_Control(dx, IDC_SET_PERIOD, m_period);
    DDX_Control(dx, IDC_SET_PERIOD_LENGTH, m_periodLength);
    DDX_Control(dx, IDC_SET_OPERATOR_FIGURE, m_operatorFigure);
    DDX_Control(dx, IDC_SET_TIME_LIMIT, m_timeLimit);
    DDX_Control(dx, IDC_SET_ACTION, m_action);
}

// The stored correction is set to 0 in a copy, so the result is the program's own count, without
// an earlier operator figure mixed in. The recorded connections and the live one both go into it.
// The division drops a started megabyte. The period's start comes back through the reference.
long long CSettingsDlg::UsedMb(const ToviskSettings& settings, long long& periodStart) const {
    UsageSettings uncorrected = settings.usage;
    uncorrected.correctionMb = 0;
    const PeriodUsage usage =
        ComputePeriodUsage(CHistory::Instance()->GetRecords(), m_live, uncorrected, Now());
    periodStart = usage.period.start;
    return usage.amount.Total() / kBytesPerMegabyte;
}

BOOL CSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const ToviskSettings& settings = CSettingsStore::Instance()->Get();
    long long periodStart = 0;
    // Only the use matters here; the start that UsedMb also returns is needed in OnOK alone.
    const SettingsForm form = FormOf(settings, UsedMb(settings, periodStart));
    m_remember.SetCheck(form.rememberPassword ? BST_CHECKED : BST_UNCHECKED);
    std::wstring why;
    // When there is no keyring, the reason it gives takes the place of the note.
    if (KeyringAvailable(why)) {
        m_keyringNote.SetWindowText(L"Kept in the desktop's keyring");
    } else {
        // Without a keyring there is nowhere safe to keep it: the option waits until there is one.
        m_remember.EnableWindow(FALSE);
        m_keyringNote.SetWindowText(why.c_str());
    }
    m_connectAtStart.SetCheck(form.connectAtStart ? BST_CHECKED : BST_UNCHECKED);
    // The autostart entry is its own record: what the desktop will do, not a line of the settings.
    m_startAtLogin.SetCheck(IsStartAtLogin() ? BST_CHECKED : BST_UNCHECKED);
    m_reconnect.SetCheck(form.reconnect ? BST_CHECKED : BST_UNCHECKED);
    m_tries.SetWindowText(form.reconnectTries.c_str());
    m_dataLimit.SetWindowText(form.dataLimitMb.c_str());
    m_period.SetCurSel(form.period);
    m_periodLength.SetWindowText(form.periodLength.c_str());
    m_operatorFigure.SetWindowText(form.operatorFigureMb.c_str());
    m_timeLimit.SetWindowText(form.timeLimitHours.c_str());
    m_action.SetCurSel(form.action);
    return TRUE;
}

// Only notes the time; nothing is stored until OK, so Cancel drops it. Pressing again moves the
// start to the later time.
void CSettingsDlg::OnStartPeriod() {
    m_startPeriodAt = Now();
}

void CSettingsDlg::OnOK() {
    CSettingsStore* store = CSettingsStore::Instance();
    // A copy, so that the store keeps its old values until Save.
    ToviskSettings settings = store->Get();
    // Taken before ReadForm overwrites the flag, since turning it off is recognised by comparing
    // old and new.
    const bool wasRemembering = settings.rememberPassword;
    SettingsForm form;
    form.rememberPassword = m_remember.GetCheck() == BST_CHECKED;
    form.connectAtStart = m_connectAtStart.GetCheck() == BST_CHECKED;
    form.reconnect = m_reconnect.GetCheck() == BST_CHECKED;
    form.reconnectTries = m_tries.GetWindowText();
    form.dataLimitMb = m_dataLimit.GetWindowText();
    form.period = m_period.GetCurSel();
    form.periodLength = m_periodLength.GetWindowText();
    form.operatorFigureMb = m_operatorFigure.GetWindowText();
    form.timeLimitHours = m_timeLimit.GetWindowText();
    form.action = m_action.GetCurSel();
    // 0 means the button was not pressed. A pressed button wins over a changed period kind, and
    // the time noted is that of the press, not of OK. A change to BillingDay leaves the stored
    // start alone.
    if (m_startPeriodAt != 0) {
        settings.usage.periodStart = m_startPeriodAt;
    } else if (form.period != static_cast<int>(settings.usage.period) &&
               form.period != static_cast<int>(UsagePeriodKind::BillingDay)) {
        // A cycle or an allowance chosen anew starts today.
        settings.usage.periodStart = Now();
    }
    // The use has to be counted by the kind and start now chosen, because ReadForm takes the
    // operator's figure against it. The stored kind would measure a different span.
    ToviskSettings periodOf = settings;
    periodOf.usage.period = static_cast<UsagePeriodKind>(form.period);
    long long periodStart = 0;
    const long long used = UsedMb(periodOf, periodStart);
    std::wstring why;
    // Returning here skips CDialog::OnOK, so the dialog stays open with the typed texts. A noted
    // period start is kept too and counts at the next OK.
    if (!ReadForm(form, used, periodStart, settings, why)) {
        ::MessageBoxW(m_hWnd, why.c_str(), L"Settings", MB_OK);
        return;
    }
    if (wasRemembering && !settings.rememberPassword) {
        // Turned off, the passwords kept so far go too.
        for (const auto& [profile, userName] : settings.userNames) {
            std::wstring ignored;
            ForgetPassword(profile, userName, ignored);
        }
    }
    // A failed save is logged and shown, but the code goes on to the autostart entry and closes
    // the dialog.
    if (!store->Save(settings, why)) {
        CLog::Instance()->Write(L"Error : The settings could not be saved: " + why + L"\n");
        ::MessageBoxW(m_hWnd, (L"The settings apply, but could not be saved: " + why).c_str(), L"Settings",
                      MB_OK);
    }
    const bool startAtLogin = m_startAtLogin.GetCheck() == BST_CHECKED;
    // The entry is written only when the box differs from what the desktop has now, so an
    // unchanged box cannot bring up an error.
    if (startAtLogin != IsStartAtLogin() && !SetStartAtLogin(startAtLogin)) {
        CLog::Instance()->Write(L"Error : The autostart entry could not be changed\n");
        ::MessageBoxW(m_hWnd, L"The settings apply, but the autostart entry could not be changed.",
                      L"Settings", MB_OK);
    }
    CDialog::OnOK();
}
