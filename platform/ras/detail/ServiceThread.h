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
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // There is new work: make sure a pass runs after this call, unless the thread has been stopped.
    void Wake();
    // Ends the thread for good: waits for the pass under way, which is bounded, and starts no other.
    // Not from a pass.
    void Stop();

private:
    void Run();

    const std::function<bool()> m_pass;
    std::mutex m_lock;
    // The run under way, or the last one, which may still be returning; joined before the next.
    std::thread m_thread;
    bool m_running = false;
    bool m_woken = false;
    bool m_stopping = false;
};

}  // namespace tovisk::ras::detail
