// The event log.
#include "base/Log.h"

#include <atomic>
#include <mutex>
#include <string_view>

#include "win32/Text.h"

namespace {

constexpr const char* kBanner =
    "---------------------------------- Application Starting ----------------------------------";

// Text is converted a slice at a time so that no conversion grows past the 2048 bytes the log has
// always worked in; a UTF-8 character takes at most 4 bytes, and a long message is written whole,
// slice after slice, never cut short.
constexpr std::size_t kSliceChars = 2048 / 4;

// Instance() tests the pointer before taking the lock, so it is read and written atomically.
std::atomic_ref<CLog*> InstancePointer(CLog*& pointer) {
    return std::atomic_ref<CLog*>(pointer);
}

}  // namespace

CLog* CLog::s_pInstance = nullptr;
CCriticalSection CLog::s_instanceLock;

CLog* CLog::Instance() {
    if (CLog* log = InstancePointer(s_pInstance).load(std::memory_order_acquire)) {
        return log;
    }
    std::lock_guard guard(s_instanceLock);
    if (InstancePointer(s_pInstance).load(std::memory_order_relaxed) == nullptr) {
        InstancePointer(s_pInstance).store(new CLog, std::memory_order_release);
    }
    return s_pInstance;
}

void CLog::Shutdown() {
    std::lock_guard guard(s_instanceLock);
    // Takes s_instanceLock again when it has to create the instance; the lock is recursive.
    CLog* log = Instance();
    log->m_file.close();
    InstancePointer(s_pInstance).store(nullptr, std::memory_order_release);
    delete log;
}

CLog::CLog() : m_file("Log.txt", std::ios::out | std::ios::app) {
    // A log that cannot be opened stays failed and drops every write: logging never stops the system.
    m_file << kBanner << "\n";
    m_file.flush();
}

// By value, as the log's interface has it.
void CLog::Write(std::wstring text) {  // NOLINT(performance-unnecessary-value-param)
    std::lock_guard guard(m_lock);
    const std::wstring_view rest(text);
    for (std::size_t at = 0; at < rest.size(); at += kSliceChars) {
        m_file << tovisk::win32::ToUtf8(rest.substr(at, kSliceChars));
    }
    // Through to the file at once: the log is what a user sends after a crash, and it takes a few
    // lines a minute.
    m_file.flush();
}
