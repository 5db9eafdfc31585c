/*
 * Keeps the program's one copy of the settings in memory and decides when the file may be
 * overwritten. Instance creates the store and loads it, so SetPath has to come first. Load sets
 * `m_held` when the file has a problem, RememberLogin then changes memory only, and a successful
 * Save clears the flag.
 */
#include "settings/SettingsStore.h"

#include <utility>

#include "settings/SettingsFile.h"
#include "settings/SettingsFormat.h"
#include "win32/Text.h"

CSettingsStore* CSettingsStore::s_pInstance = nullptr;
std::filesystem::path CSettingsStore::s_path;

void CSettingsStore::SetPath(std::filesystem::path path) {
    s_path = std::move(path);
}

CSettingsStore* CSettingsStore::Instance() {
    if (s_pInstance == nullptr) {
        s_pInstance = new CSettingsStore;
        s_pInstance->Load();
    }
    return s_pInstance;
}

// Deletes without writing, and pointers obtained from Instance are invalid afterwards. The next
// Instance loads the file anew.
void CSettingsStore::Shutdown() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

void CSettingsStore::Load() {
    if (s_path.empty()) {
        return;
    }
    std::string text;
    std::wstring why;
    const std::wstring name = tovisk::win32::FromUtf8(s_path.string());
    const FileRead read = ReadSmallFile(s_path, text, why);
    // No file is no problem: the defaults stand and `m_held` stays false, so the first remembered
    // login can create it.
    if (read == FileRead::Missing) {
        return;
    }
    if (read == FileRead::Failed) {
        m_held = true;
        m_problem = L"The settings file " + name + L" cannot be read (" + why + L").";
    } else {
        SettingsParse parse = ParseSettings(text);
        if (parse.garbled) {
            m_held = true;
            m_problem = L"The settings file " + name + L" is not a settings file (line " +
                        std::to_wstring(parse.garbledLine) + L").";
        } else {
            // Taken over even when some values were rejected: the valid ones apply, and only the
            // rejected keys stay at their defaults.
            m_settings = std::move(parse.settings);
            if (!parse.rejected.empty()) {
                // The file keeps the user's values until the user saves; only this run goes without.
                m_held = true;
                m_problem = L"The settings file " + name + L" has values out of range:";
                for (const std::wstring& value : parse.rejected) {
                    m_problem += L" " + value;
                }
                m_problem += L".";
            }
        }
    }
    if (m_held) {
        m_problem += L" The defaults are used, and the file is left as it is until you save the settings.";
    }
}

bool CSettingsStore::Write(std::wstring& why) const {
    // Without a path there is nothing to write, and that counts as success.
    return s_path.empty() || ReplaceFile(s_path, FormatSettings(m_settings), why);
}

bool CSettingsStore::Save(const ToviskSettings& settings, std::wstring& why) {
    m_settings = settings;
    if (!Write(why)) {
        return false;
    }
    // Reached only after a successful write, so a failed save leaves a held file held.
    m_held = false;
    return true;
}

void CSettingsStore::RememberLogin(const std::wstring& profile, const std::wstring& userName) {
    if (m_settings.lastProfile == profile && UserNameFor(profile) == userName) {
        return;
    }
    m_settings.lastProfile = profile;
    m_settings.userNames[profile] = userName;
    std::wstring why;
    // A file that failed is not replaced behind the user's back; a write that fails now is tried
    // again with the next dial.
    if (!m_held) {
        Write(why);
    }
}

std::wstring CSettingsStore::UserNameFor(const std::wstring& profile) const {
    // A lookup with find adds no empty entry for an unknown profile.
    const auto found = m_settings.userNames.find(profile);
    return found == m_settings.userNames.end() ? std::wstring() : found->second;
}

std::wstring CSettingsStore::TakeProblem() {
    return std::exchange(m_problem, std::wstring());
}
