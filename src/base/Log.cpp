// The event log.
#include "base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>

#include "win32/FdIo.h"
#include "win32/Text.h"

namespace {

constexpr const char* kFileName = "Log.txt";
constexpr std::string_view kBanner =
    "---------------------------------- Application Starting ----------------------------------\n";

// Instance() tests the pointer before taking the lock, so it is read and written atomically.
std::atomic_ref<CLog*> InstancePointer(CLog*& pointer) {
    return std::atomic_ref<CLog*>(pointer);
}

// A failing disk fails every write after the first; one line on standard error says it, once a run.
std::atomic<bool> g_writeFailureTold = false;

int OpenLog() {
    return open(kFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

std::string AbsolutePath() {
    std::error_code ignored;
    const std::filesystem::path path = std::filesystem::absolute(kFileName, ignored);
    return path.empty() ? kFileName : path.string();
}

// Takes `lock` within `until`, polling: a plain lock would wait for ever on a thread that is stuck.
bool TryLockUntil(CCriticalSection& lock, std::chrono::steady_clock::time_point until) {
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
    InstancePointer(s_pInstance).store(nullptr, std::memory_order_release);
    delete log;
}

CLog::CLog() : m_fd(OpenLog()), m_path(AbsolutePath()) {
    // A log that cannot be opened drops every write: logging never stops the system. The program
    // tells the user once, from OpenFailure.
    if (m_fd < 0) {
        m_openFailure = m_path + ": " + std::strerror(errno);
        return;
    }
    Append(kBanner);
}

CLog::~CLog() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

// By value, as the log's interface has it.
void CLog::Write(std::wstring text) {  // NOLINT(performance-unnecessary-value-param)
    const std::string converted = tovisk::win32::ToUtf8(text);
    std::lock_guard guard(m_lock);
    Append(converted);
}

void CLog::Append(std::string_view text) {
    if (m_fd < 0 || tovisk::win32::WriteAll(m_fd, text)) {
        return;
    }
    const int error = errno;
    if (!g_writeFailureTold.exchange(true)) {
        std::cerr << "tovisk: cannot write " << m_path << ": " << std::strerror(error)
                  << "; later lines of the log may be lost\n";
    }
}

void CLog::WriteAtOnce(std::string_view text, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    if (TryLockUntil(s_instanceLock, until)) {
        CLog* log = s_pInstance;
        if (log != nullptr && log->m_fd >= 0) {
            const bool locked = TryLockUntil(log->m_lock, until);
            static_cast<void>(tovisk::win32::WriteAll(log->m_fd, text));
            if (locked) {
                log->m_lock.unlock();
            }
            s_instanceLock.unlock();
            return;
        }
        s_instanceLock.unlock();
    }
    // No instance, or one that a stuck thread holds: the file opened anew takes the line.
    const int fd = OpenLog();
    if (fd >= 0) {
        static_cast<void>(tovisk::win32::WriteAll(fd, text));
        close(fd);
    }
}
