// For implementers inside the layer: the thread on which a backend does its work and calls the
// notifiers. It runs the backend's pass over and over while the pass reports work, ends when there
// is none, and starts again on the next Wake, so an idle service holds no thread.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace tovisk::ras::detail {

class ServiceThread {
public:
    // `pass` does a bounded amount of waiting and work and returns false when it had nothing to do.
    explicit ServiceThread(std::function<bool()> pass);
    // Stops after the pass under way, which is bounded.
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // There is new work: make sure a pass runs after this call.
    void Wake();

private:
    void Run();
    // With m_lock held, as the run decides to end.
    void End();

    const std::function<bool()> m_pass;
    std::mutex m_lock;
    std::thread m_thread;
    bool m_running = false;
    bool m_woken = false;
    bool m_stopping = false;
};

}  // namespace tovisk::ras::detail
