// The settings file: read once when the store is first used, written whole (a temporary file, then
// a rename) when the user saves or a login is remembered. A file that cannot be read or parsed is
// reported once and left as it is: only the user's own save replaces it.
#pragma once

#include <filesystem>
#include <string>

#include "settings/Settings.h"

class CSettingsStore {
public:
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // The file the program uses; an empty path keeps the settings in memory only. Takes effect at
    // the next Instance after Shutdown.
    static void SetPath(std::filesystem::path path);
    static CSettingsStore* Instance();
    static void Shutdown();

    const ToviskSettings& Get() const { return m_settings; }
    // The user's save: the settings apply at once; false with the reason when the file cannot take
    // them (they still apply for this run).
    bool Save(const ToviskSettings& settings, std::wstring& why);
    // The profile and user name of a dial. Written to the file unless the file is held.
    void RememberLogin(const std::wstring& profile, const std::wstring& userName);
    // The user name last used with the profile, empty when none.
    std::wstring UserNameFor(const std::wstring& profile) const;

    // What was wrong with the file, once: empty when it was fine, and on every later call.
    std::wstring TakeProblem();
    // The file could not be used and waits for the user's save.
    bool IsHeld() const { return m_held; }

private:
    CSettingsStore() = default;
    void Load();
    bool Write(std::wstring& why) const;

    ToviskSettings m_settings;
    bool m_held = false;
    std::wstring m_problem;

    static CSettingsStore* s_pInstance;
    static std::filesystem::path s_path;
};
