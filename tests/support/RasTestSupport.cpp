/*
 * Collects the dial notifications of the RAS layer in one process-wide record that tests can wait
 * on. DialEntry passes Reports::Notifier to RasDialW; each notification is stored under g_lock and
 * wakes the waiters. The record outlives a single test, so reports of an earlier dial remain until
 * Clear is called.
 */
#include "support/RasTestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "ras/RasBackend.h"

namespace tovisk::ras::test {

namespace {

// The layer's threads end before the test program's statics go, as the program ends them at exit.
class LayerShutdown : public testing::Environment {
public:
    void TearDown() override { Shutdown(); }
};

// Registered during static initialisation, before the tests run; googletest owns and deletes the
// object.
[[maybe_unused]] testing::Environment* const g_layerShutdown =
    testing::AddGlobalTestEnvironment(new LayerShutdown);

std::mutex g_lock;
std::condition_variable g_changed;
std::vector<Report> g_reports;
std::thread::id g_lastThread;

}  // namespace

void Reports::Notifier(UINT /*message*/, RASCONNSTATE state, DWORD error) {
    // Notified under the lock: the service thread may be detached, and only the lock orders this
    // notification before the record's destruction at exit.
    std::lock_guard lock(g_lock);
    g_reports.push_back({state, error});
    g_lastThread = std::this_thread::get_id();
    g_changed.notify_all();
}

// The last thread id is kept.
void Reports::Clear() {
    std::lock_guard lock(g_lock);
    g_reports.clear();
}

std::vector<Report> Reports::Get() {
    std::lock_guard lock(g_lock);
    return g_reports;
}

std::vector<RASCONNSTATE> Reports::States() {
    std::vector<RASCONNSTATE> states;
    for (const Report& report : Get()) {
        states.push_back(report.state);
    }
    return states;
}

bool Reports::WaitUntil(const std::function<bool(const std::vector<Report>&)>& done,
                        std::chrono::milliseconds timeout) {
    std::unique_lock lock(g_lock);
    // `done` runs with g_lock held, so it must use the vector it is given: calling Get from it
    // would lock the same mutex twice. Reports already present count at once.
    return g_changed.wait_for(lock, timeout, [&done] { return done(g_reports); });
}

bool Reports::WaitForState(RASCONNSTATE state, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [state](const std::vector<Report>& reports) {
            // Only the newest report is looked at, and any error also ends the wait, so true does
            // not by itself mean that `state` was reached.
            return !reports.empty() && (reports.back().state == state || reports.back().error != 0);
        },
        timeout);
}

std::thread::id Reports::LastThread() {
    std::lock_guard lock(g_lock);
    return g_lastThread;
}

DWORD DialEntry(const std::wstring& entry, const std::wstring& user, const std::wstring& password,
                HRASCONN& connection) {
    RASDIALPARAMSW parameters{};
    parameters.dwSize = sizeof(RASDIALPARAMSW);
    // copy writes no terminator; the zeroed structure supplies it, and the limit cuts longer
    // names.
    entry.copy(parameters.szEntryName, RAS_MaxEntryName);
    user.copy(parameters.szUserName, UNLEN);
    password.copy(parameters.szPassword, PWLEN);
    return RasDialW(nullptr, nullptr, &parameters, 0, reinterpret_cast<LPVOID>(&Reports::Notifier),
                    &connection);
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-ras-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path. If it fails, the
    // throw leaves no object, and the destructor's remove_all does not run.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace tovisk::ras::test
