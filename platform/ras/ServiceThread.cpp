#include "ras/detail/ServiceThread.h"

namespace tovisk::ras::detail {

ServiceThread::ServiceThread(std::function<bool()> pass) : m_pass(std::move(pass)) {}

ServiceThread::~ServiceThread() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void ServiceThread::Wake() {
    std::lock_guard lock(m_lock);
    m_woken = true;
    if (m_running || m_stopping) {
        return;
    }
    // A previous run has decided to end and holds no lock any more; joining it is immediate.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_running = true;
    m_thread = std::thread(&ServiceThread::Run, this);
}

void ServiceThread::Run() {
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (m_stopping) {
                m_running = false;
                return;
            }
            m_woken = false;
        }
        const bool busy = m_pass();
        if (!busy) {
            std::lock_guard lock(m_lock);
            if (!m_woken) {
                m_running = false;
                return;
            }
        }
    }
}

}  // namespace tovisk::ras::detail
