// The dial-up services' thread: a stop waits for the pass under way.
#include "ras/detail/ServiceThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tovisk::ras::detail {
namespace {

using namespace std::chrono_literals;

// A pass that holds until it is released, as a pass does while it calls a slow notifier.
class HeldPass {
public:
    bool Run() {
        std::unique_lock lock(m_lock);
        ++m_started;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        ++m_finished;
        return false;
    }
    bool WaitStarted() {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 10s, [this] { return m_started > 0; });
    }
    void Release() {
        std::lock_guard lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    int Finished() {
        std::lock_guard lock(m_lock);
        return m_finished;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_finished = 0;
    bool m_released = false;
};

TEST(ServiceThread, StopReturnsOnlyOnceThePassUnderWayHasFinished) {
    HeldPass pass;
    ServiceThread thread([&pass] { return pass.Run(); });
    thread.Wake();
    ASSERT_TRUE(pass.WaitStarted());

    // The pass is held for a while, so that a stop that did not wait for it would return first.
    std::thread releaser([&pass] {
        std::this_thread::sleep_for(100ms);
        pass.Release();
    });
    thread.Stop();
    EXPECT_EQ(pass.Finished(), 1);
    releaser.join();
}

}  // namespace
}  // namespace tovisk::ras::detail
