// Shared by the dial-up service tests: a notifier that records what it is told, dialing with it,
// and a temporary folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ras/Ras.h"

namespace tovisk::ras::test {

struct Report {
    RASCONNSTATE state;
    DWORD error;
    bool operator==(const Report&) const = default;
};

// The notifier's record is process-wide, as the notifier is a plain function.
class Reports {
public:
    static void Notifier(UINT message, RASCONNSTATE state, DWORD error);

    static void Clear();
    static std::vector<Report> Get();
    static std::vector<RASCONNSTATE> States();
    // Waits until `done` holds for the reports so far; false after `timeout`.
    static bool WaitUntil(const std::function<bool(const std::vector<Report>&)>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
    static bool WaitForState(RASCONNSTATE state,
                             std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The thread of the latest report.
    static std::thread::id LastThread();
};

DWORD DialEntry(const std::wstring& entry, const std::wstring& user, const std::wstring& password,
                HRASCONN& connection);

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace tovisk::ras::test
