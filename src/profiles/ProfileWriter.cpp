/*
 * Runs the helper on a worker thread and reports back with a posted message. Start makes the stop
 * pipe and the thread, Thread stores the outcome and posts, and Stop ends the run and releases
 * both. The thread handle stays set after a finished run, so Stop must be called before Start can
 * succeed again.
 */
#include "profiles/ProfileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace tovisk::profiles {
namespace {

// The thread ends soon after its child is ended (RunHelper's grace for a child is 2 s).
constexpr DWORD kThreadEndMs = 10000;

}  // namespace

CProfileWriter::~CProfileWriter() {
    Stop();
}

bool CProfileWriter::Start(std::vector<std::string> command, std::string request, HWND window, UINT message) {
    if (m_thread != nullptr) {
        return false;
    }
    if (pipe2(m_stop, O_CLOEXEC) != 0) {
        return false;
    }
    // Set before the thread exists, because it reads these members without the lock.
    m_command = std::move(command);
    m_request = std::move(request);
    m_window = window;
    m_message = message;
    m_thread = CreateThread(nullptr, 0, &CProfileWriter::Thread, this, 0, nullptr);
    if (m_thread == nullptr) {
        Stop();
        return false;
    }
    return true;
}

void CProfileWriter::Stop() {
    if (m_stop[1] >= 0) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = write(m_stop[1], &stop, 1);
    }
    // The thread uses the pipe's read end, so it is waited for before the descriptors are closed.
    if (m_thread != nullptr) {
        if (WaitForSingleObject(m_thread, kThreadEndMs) != WAIT_OBJECT_0) {
            TerminateThread(m_thread, 1);
            WaitForSingleObject(m_thread, kThreadEndMs);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    for (int& fd : m_stop) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

HelperOutcome CProfileWriter::Outcome() const {
    std::lock_guard guard(m_lock);
    return m_outcome;
}

DWORD CProfileWriter::Thread(LPVOID parameter) {
    auto* writer = static_cast<CProfileWriter*>(parameter);
    HelperOutcome outcome =
        RunHelper(writer->m_command, writer->m_request, writer->m_stop[0], kWriterTimeoutMs);
    {
        // Stored before the message is posted, so a window acting on it finds this run's outcome.
        std::lock_guard guard(writer->m_lock);
        writer->m_outcome = std::move(outcome);
    }
    PostMessageW(writer->m_window, writer->m_message, 0, 0);
    return 0;
}

}  // namespace tovisk::profiles
