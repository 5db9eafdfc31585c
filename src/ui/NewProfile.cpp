// The new-profile assistant, opened from the tray menu or by Connect with an empty Profile list:
// what the window knows of the stick goes in, and the Profile list is filled again afterwards.
#include <string>

#include "dialup/PhonebookEntries.h"
#include "modem/Modem.h"
#include "profiles/NewProfileDlg.h"
#include "setupapi/ModemPort.h"
#include "ui/MyToviskDlg.h"
#include "win32/Text.h"

tovisk::profiles::SimFacts CMyToviskDlg::StickFacts() {
    tovisk::profiles::SimFacts facts;
    facts.operatorName = tovisk::win32::ToUtf8(m_operator.m_text);
    std::wstring apn;
    m_apn.GetWindowText(apn);
    facts.reportedApn = tovisk::win32::ToUtf8(apn);
    if (m_pModem != nullptr) {
        const SimIdentity identity = m_pModem->GetSimIdentity();
        facts.imsi = identity.imsi;
        facts.mncLength = identity.mncLength;
    }
    return facts;
}

void CMyToviskDlg::OnTrayNewProfile() {
    std::wstring modemPort;
    if (m_pModem != nullptr) {
        modemPort = tovisk::setupapi::ModemPortForControlPort(m_pModem->GetPortName());
    }
    std::wstring current;
    m_profile.GetWindowText(current);
    CNewProfileDlg dialog(StickFacts(), modemPort, current, this);
    if (dialog.DoModal() == IDOK) {
        RefillProfileList(dialog.WrittenName());
    }
}

void CMyToviskDlg::RefillProfileList(const std::wstring& selected) {
    CPhonebookEntries entries;
    entries.Load(this);
    m_profile.ResetContent();
    int selection = entries.GetCount() > 0 ? 0 : -1;
    for (int i = 0; i < entries.GetCount(); ++i) {
        m_profile.InsertString(i, entries.GetName(i).c_str());
        if (entries.GetName(i) == selected) {
            selection = i;
        }
    }
    m_profile.SetCurSel(selection);
}
