#include "ras/detail/ServiceThread.h"

namespace tovisk::ras::detail {

ServiceThread::ServiceThread(std::function<bool()> pass) : m_pass(std::move(pass)) {}

ServiceThread::~ServiceThread() {
    Stop();
}

void ServiceThread::Wake() {
    std::lock_guard lock(m_lock);
    m_woken = true;
    if (m_running || m_stopping) {
        return;
    }
    // A run that ended has let go of the lock for good and is only returning, so this is quick.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_running = true;
    m_thread = std::thread(&ServiceThread::Run, this);
}

void ServiceThread::Stop() {
    std::thread last;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        last = std::move(m_thread);
    }
    if (last.joinable()) {
        last.join();
    }
}

void ServiceThread::Run() {
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (m_stopping) {
                return;
            }
            m_woken = false;
        }
        if (!m_pass()) {
            std::lock_guard lock(m_lock);
            if (!m_woken) {
                m_running = false;
                return;
            }
        }
    }
}

}  // namespace tovisk::ras::detail
