/*
 * Runs the form that creates, replaces or removes a connection profile. The three lists form a
 * chain: a country fills the providers, a provider fills the plans, and a plan fills the access
 * point, user and password. OnOK and OnRemove check the form and hand a request to StartWriter,
 * which returns while the writer is still running. WM_PROFILE_WRITER_DONE then brings the result
 * to OnWriterDone, which closes the dialog only on success; m_pendingName and m_removing carry the
 * request's details across that gap.
 */
#include "profiles/NewProfileDlg.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "PeerFiles.h"
#include "ProfileRules.h"
#include "profiles/ProfileSettings.h"
#include "profiles/ProviderLookup.h"
#include "res/resource.h"
#include "win32/Text.h"

using tovisk::win32::FromUtf8;
using tovisk::win32::ToUtf8;
namespace profiles = tovisk::profiles;

namespace {

// pkexec's own statuses: the user dismissed the password dialog, or may not do this.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

std::string TextOf(const CWnd& control) {
    return ToUtf8(control.GetWindowText());
}

void SetText(CWnd& control, const std::string& text) {
    control.SetWindowText(FromUtf8(text).c_str());
}

std::wstring CountryLabel(const profiles::Country& country) {
    std::string code = country.code;
    for (char& c : code) {
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // "de" with the name Germany shows as "Germany (DE)"; without a name just "DE".
    return FromUtf8(country.name.empty() ? code : country.name + " (" + code + ")");
}

std::wstring PlanLabel(const profiles::Plan& plan) {
    return FromUtf8(plan.name.empty() ? plan.apn : plan.name + " (" + plan.apn + ")");
}

std::string WriterFailure(const profiles::HelperOutcome& outcome) {
    // These two statuses come from pkexec, so its output is left out. Any other failure shows the
    // message, for example "the profile writer did not finish in time" after a timeout, where the
    // exit code is -1.
    if (outcome.exitCode == kPkexecDismissed || outcome.exitCode == kPkexecNotAuthorized) {
        return "Not authorised: the profile was not written.";
    }
    constexpr std::string_view kPrefix = "tovisk-peer-writer: ";
    std::string message = outcome.message;
    if (message.starts_with(kPrefix)) {
        message.erase(0, kPrefix.size());
    }
    return "The profile was not written: " + (message.empty() ? std::string("the writer failed") : message);
}

// A profile file's text; empty when it cannot be read. Profiles are a few hundred bytes.
std::string ReadSmallFile(const std::string& path) {
    constexpr std::streamsize kMaxProfileBytes = 64 * 1024;
    std::ifstream file(path);
    std::string text(static_cast<std::size_t>(kMaxProfileBytes), '\0');
    file.read(text.data(), kMaxProfileBytes);
    // The buffer starts at full size and is cut to what was read: nothing for a file that did not
    // open, at most 64 KiB for a longer one.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

}  // namespace

CNewProfileDlg::CNewProfileDlg(profiles::SimFacts facts, std::wstring modemPort, std::wstring current,
                               CWnd* parent)
    : CDialog(IDD_NEW_PROFILE, parent),
      m_facts(std::move(facts)),
      m_modemPort(std::move(modemPort)),
      m_current(std::move(current)) {}

void CNewProfileDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_NP_COUNTRY, m_country);
    DDX_Control(dx, IDC_NP_PROVIDER, m_provider);
    DDX_Control(dx, IDC_NP_PLAN, m_plan);
    DDX_Control(dx, IDC_NP_APN, m_apn);
    DDX_Control(dx, IDC_NP_USER, m_user);
    DDX_Control(dx, IDC_NP_PASSWORD, m_password);
    DDX_Control(dx, IDC_NP_NAME, m_name);
    DDX_Control(dx, IDC_NP_DEVICE, m_device);
    DDX_Control(dx, IDC_NP_NOTE, m_note);
    DDX_Control(dx, IDC_NP_REMOVE, m_remove);
    DDX_Control(dx, IDOK, m_write);
}

BEGIN_MESSAGE_MAP(CNewProfileDlg, CDialog)
ON_CBN_SELCHANGE(IDC_NP_COUNTRY, &CNewProfileDlg::OnCountryChange)
ON_CBN_SELCHANGE(IDC_NP_PROVIDER, &CNewProfileDlg::OnProviderChange)
ON_CBN_SELCHANGE(IDC_NP_PLAN, &CNewProfileDlg::OnPlanChange)
ON_BN_CLICKED(IDC_NP_REMOVE, &CNewProfileDlg::OnRemove)
ON_MESSAGE(WM_PROFILE_WRITER_DONE, &CNewProfileDlg::OnWriterDone)
END_MESSAGE_MAP()

BOOL CNewProfileDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members to their windows; they
    // cannot be used before it.
    CDialog::OnInitDialog();
    m_device.SetWindowText(m_modemPort.c_str());
    m_database = profiles::LoadProviderDatabase(profiles::GetProfileSettings().databasePath);
    if (!m_database.error.empty()) {
        SetNote("The providers' database cannot be read (" + m_database.error +
                "); type the fields by hand.");
        // Editing an existing profile does not need the database, so the current one is loaded on
        // this path too.
        LoadCurrent();
        return TRUE;
    }
    for (const profiles::Country& country : m_database.countries) {
        // Index -1 appends without sorting, so a row number in the list is also the index into
        // m_database.countries. SelectedCountry relies on that, and the provider list is built the
        // same way.
        m_country.InsertString(-1, CountryLabel(country).c_str());
    }
    const profiles::Preselection choice = profiles::Preselect(m_database, m_facts);
    if (choice.country >= 0) {
        m_country.SetCurSel(choice.country);
        // SetCurSel sends no selection-change message, so the provider list has to be filled by
        // hand.
        FillProviders(choice.provider);
    }
    // Set after FillProviders, because FillPlans may have written a note of its own that this one
    // replaces.
    SetNote(choice.note);
    // Last, so that the values of an existing profile win over the preselected ones.
    LoadCurrent();
    return TRUE;
}

void CNewProfileDlg::LoadCurrent() {
    const std::string name = ToUtf8(m_current);
    // CheckName returns the reason for a refusal, so empty means the name is accepted. Only then
    // is it joined to the folder paths below.
    if (!tovisk::peerwriter::CheckName(name).empty()) {
        return;
    }
    const profiles::ProfileSettings& settings = profiles::GetProfileSettings();
    const std::optional<tovisk::peerwriter::Profile> written = tovisk::peerwriter::ReadWrittenProfile(
        ReadSmallFile(settings.peersFolder + "/" + name), ReadSmallFile(settings.chatFolder + "/" + name));
    if (!written) {
        return;
    }
    SetText(m_name, name);
    SetText(m_device, written->device);
    SetText(m_apn, written->apn);
    SetText(m_user, written->user);
    SetNote("Editing " + name + ": Write Profile replaces it, Remove removes it.");
}

const profiles::Country* CNewProfileDlg::SelectedCountry() const {
    const int index = m_country.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; callers get a null pointer for that.
    if (index < 0 || static_cast<std::size_t>(index) >= m_database.countries.size()) {
        return nullptr;
    }
    return &m_database.countries[static_cast<std::size_t>(index)];
}

const profiles::Provider* CNewProfileDlg::SelectedProvider() const {
    const profiles::Country* country = SelectedCountry();
    const int index = m_provider.GetCurSel();
    if (country == nullptr || index < 0 || static_cast<std::size_t>(index) >= country->providers.size()) {
        return nullptr;
    }
    return &country->providers[static_cast<std::size_t>(index)];
}

const profiles::Plan* CNewProfileDlg::SelectedPlan() const {
    const int index = m_plan.GetCurSel();
    if (index < 0 || static_cast<std::size_t>(index) >= m_plans.size()) {
        return nullptr;
    }
    // The row number belongs to m_plans, which FillPlans shows in the same order, and not to the
    // provider's own list of plans.
    return m_plans[static_cast<std::size_t>(index)];
}

void CNewProfileDlg::FillProviders(int selected) {
    m_provider.ResetContent();
    if (const profiles::Country* country = SelectedCountry()) {
        for (const profiles::Provider& provider : country->providers) {
            m_provider.InsertString(-1, FromUtf8(provider.name).c_str());
        }
    }
    m_provider.SetCurSel(selected);
    // Called even when `selected` is -1: the plans and the fields of the earlier provider must be
    // emptied as well.
    OnProviderChange();
}

void CNewProfileDlg::FillPlans() {
    m_plan.ResetContent();
    m_plans.clear();
    if (const profiles::Provider* provider = SelectedProvider()) {
        m_plans = profiles::OfferedPlans(*provider, m_facts.reportedApn);
        for (const profiles::Plan* plan : m_plans) {
            m_plan.InsertString(-1, PlanLabel(*plan).c_str());
        }
        // Replaces whatever is in the name field each time a provider is chosen, a typed name
        // included.
        SetText(m_name, profiles::ProfileNameFor(provider->name));
        if (m_plans.empty()) {
            SetNote(provider->name + " has no internet plan in the database; type the access point.");
        }
    }
    // The first offered plan is taken as the default; -1 leaves no plan selected, and OnPlanChange
    // then clears its fields.
    m_plan.SetCurSel(m_plans.empty() ? -1 : 0);
    OnPlanChange();
}

void CNewProfileDlg::OnCountryChange() {
    SetNote("");
    FillProviders(-1);
}

void CNewProfileDlg::OnProviderChange() {
    FillPlans();
}

void CNewProfileDlg::OnPlanChange() {
    const profiles::Plan* plan = SelectedPlan();
    SetText(m_apn, plan != nullptr ? plan->apn : "");
    SetText(m_user, plan != nullptr ? plan->username : "");
    SetText(m_password, plan != nullptr ? plan->password : "");
}

profiles::ProfileFields CNewProfileDlg::Fields() const {
    // The values are matched by position and are all strings, so a swapped pair would compile
    // without a complaint. Keep the order of ProfileFields.
    return {TextOf(m_name), TextOf(m_device), TextOf(m_apn), TextOf(m_user), TextOf(m_password)};
}

bool CNewProfileDlg::ProfileExists(const std::string& name, bool& ours) const {
    const std::string path = profiles::GetProfileSettings().peersFolder + "/" + name;
    std::error_code error;
    // With the error_code overload a failed lookup does not throw; it returns false and the
    // profile counts as absent.
    if (!std::filesystem::exists(path, error)) {
        ours = false;
        return false;
    }
    ours = tovisk::peerwriter::IsWrittenByAssistant(ReadSmallFile(path));
    return true;
}

void CNewProfileDlg::OnOK() {
    const profiles::ProfileFields fields = Fields();
    if (const std::string reason = profiles::CheckFields(fields, SelectedPlan()); !reason.empty()) {
        SetNote("Not written: " + reason + ".");
        return;
    }
    bool ours = false;
    // `ours` has a meaning only when the file exists, so both are tested. Past this check, `ours`
    // is true when an existing profile is being replaced and false when the name is new, and
    // WriteRequest is told which.
    if (ProfileExists(fields.name, ours) && !ours) {
        SetNote("A profile named " + fields.name +
                " exists already and was not written here; choose another name.");
        return;
    }
    // CDialog::OnOK is not called here: the dialog stays open until the writer has reported
    // success.
    StartWriter(profiles::WriteRequest(fields, SelectedPlan(), ours), fields.name, false);
}

void CNewProfileDlg::OnRemove() {
    const std::string name = TextOf(m_name);
    bool ours = false;
    // The name check comes first and short-circuits, so a refused name is never made into a path.
    if (!tovisk::peerwriter::CheckName(name).empty() || !ProfileExists(name, ours)) {
        SetNote("There is no profile named " + name + ".");
        return;
    }
    if (!ours) {
        SetNote("The profile " + name + " was not written here, so it is not removed here.");
        return;
    }
    StartWriter(profiles::RemoveRequest(name), name, true);
}

void CNewProfileDlg::StartWriter(std::string request, const std::string& name, bool removing) {
    // Nothing is changed before the start has succeeded; after a failure the buttons still work
    // and the user can try again.
    if (!m_writer.Start(profiles::GetProfileSettings().writerCommand, std::move(request), m_hWnd,
                        WM_PROFILE_WRITER_DONE)) {
        SetNote("The profile writer cannot be started.");
        return;
    }
    m_pendingName = FromUtf8(name);
    m_removing = removing;
    // Both buttons stay off during the run, because m_pendingName and m_removing describe a single
    // request.
    m_write.EnableWindow(FALSE);
    m_remove.EnableWindow(FALSE);
    SetNote("Waiting for the administrator's password...");
}

LRESULT CNewProfileDlg::OnWriterDone(WPARAM /*unused*/, LPARAM /*unusedToo*/) {
    m_writer.Stop();
    const profiles::HelperOutcome outcome = m_writer.Outcome();
    m_write.EnableWindow(TRUE);
    m_remove.EnableWindow(TRUE);
    // On failure the dialog stays open with its fields untouched and the buttons on again, ready
    // for another try.
    if (outcome.exitCode != 0) {
        SetNote(WriterFailure(outcome));
        return 0;
    }
    // Empty after a removal, since there is then no written profile to name.
    m_writtenName = m_removing ? std::wstring() : m_pendingName;
    // The base class version closes the dialog; this class's own OnOK would start another write.
    CDialog::OnOK();
    return 0;
}

void CNewProfileDlg::OnCancel() {
    // A run under way ends with the dialog; the helper's files are whole or not there at all.
    m_writer.Stop();
    CDialog::OnCancel();
}

void CNewProfileDlg::SetNote(const std::string& text) {
    SetText(m_note, text);
}
