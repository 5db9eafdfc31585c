// The modal dialog that writes a pppd profile: country, provider and plan from the providers'
// database, preselected from the SIM, the plan's fields, the profile's name and the stick's modem
// port. Write Profile hands the profile to the privileged writer; Remove removes a profile the
// assistant wrote. Every field stays open for typing, with or without the database.
#pragma once

#include <string>
#include <vector>

#include "mfc/AfxWin.h"
#include "profiles/ProfileChoices.h"
#include "profiles/ProfileWriter.h"
#include "profiles/ProviderDatabase.h"

// Posted by the writer's thread when its run has ended.
inline constexpr UINT WM_PROFILE_WRITER_DONE = 10030;

class CNewProfileDlg : public CDialog {
public:
    // `modemPort` is the stick's data port when it is known, else empty for the user to type.
    // `current` is the profile the main window has selected: one the assistant wrote opens for
    // editing.
    CNewProfileDlg(tovisk::profiles::SimFacts facts, std::wstring modemPort, std::wstring current,
                   CWnd* parent);

    // After IDOK: the profile written (to select it), or empty when one was removed.
    const std::wstring& WrittenName() const { return m_writtenName; }

    CComboBox m_country;   // 1071
    CComboBox m_provider;  // 1072
    CComboBox m_plan;      // 1073
    CEdit m_apn;           // 1074
    CEdit m_user;          // 1075
    CEdit m_password;      // 1076
    CEdit m_name;          // 1077
    CEdit m_device;        // 1078
    CStatic m_note;        // 1079
    CButton m_remove;      // 1080
    CButton m_write;       // IDOK

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCountryChange();
    void OnProviderChange();
    void OnPlanChange();
    void OnRemove();
    LRESULT OnWriterDone(WPARAM unused, LPARAM unusedToo);

    DECLARE_MESSAGE_MAP()

private:
    const tovisk::profiles::Country* SelectedCountry() const;
    const tovisk::profiles::Provider* SelectedProvider() const;
    const tovisk::profiles::Plan* SelectedPlan() const;
    void FillProviders(int selected);
    void FillPlans();
    tovisk::profiles::ProfileFields Fields() const;
    // Whether the peers folder holds `name`, and whether the assistant wrote it.
    bool ProfileExists(const std::string& name, bool& ours) const;
    void StartWriter(std::string request, const std::string& name, bool removing);
    void SetNote(const std::string& text);
    // Fills the fields from the current profile when the assistant wrote it.
    void LoadCurrent();

    tovisk::profiles::SimFacts m_facts;
    std::wstring m_modemPort;
    std::wstring m_current;
    tovisk::profiles::ProviderDatabase m_database;
    std::vector<const tovisk::profiles::Plan*> m_plans;
    tovisk::profiles::CProfileWriter m_writer;
    std::wstring m_pendingName;
    bool m_removing = false;
    std::wstring m_writtenName;
};
