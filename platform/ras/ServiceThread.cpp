#include "ras/detail/ServiceThread.h"

namespace tovisk::ras::detail {

ServiceThread::ServiceThread(std::function<bool()> pass) : m_pass(std::move(pass)) {}

ServiceThread::~ServiceThread() {
    std::thread running;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        running = std::move(m_thread);
    }
    if (running.joinable()) {
        running.join();
    }
}

void ServiceThread::Wake() {
    std::lock_guard lock(m_lock);
    m_woken = true;
    if (m_running || m_stopping) {
        return;
    }
    m_running = true;
    m_thread = std::thread(&ServiceThread::Run, this);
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
                End();
                return;
            }
        }
    }
}

void ServiceThread::End() {
    m_running = false;
    // Nobody waits for an idle run to end, so it lets go of itself; the next Wake starts another.
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
    }
}

}  // namespace tovisk::ras::detail
