// The stop request: SIGINT and SIGTERM reach it through the watching thread, its event is set, and
// the callback runs once.
#include "base/StopRequest.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "app/StopSignals.h"

namespace {

class StopRequestTest : public testing::Test {
protected:
    void TearDown() override { ResetStopRequest(); }

    // Records the thread of each call.
    std::function<void()> Recorder() {
        return [this] {
            std::lock_guard hold(m_lock);
            m_calls.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::thread::id> Calls() {
        std::lock_guard hold(m_lock);
        return m_calls;
    }

    std::mutex m_lock;
    std::vector<std::thread::id> m_calls;
};

TEST_F(StopRequestTest, ASignalSetsTheStopEventAndCallsTheCallbackOnceOnTheWatchingThread) {
    ASSERT_TRUE(StartStopSignalWatch());
    SetStopCallback(Recorder());
    ASSERT_FALSE(IsStopRequested());
    // To the process, as a signal from outside comes: only the watching thread takes it.
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    ASSERT_EQ(WaitForSingleObject(StopEvent(), 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(IsStopRequested());
    // A second signal would end the process at once (the program's tests show that).
    EndStopSignalWatch();
    const std::vector<std::thread::id> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0], std::this_thread::get_id());
}

TEST_F(StopRequestTest, ACallbackSetAfterTheStopIsCalledAtOnceAndAnEmptyOneRemovesIt) {
    SetStopCallback(Recorder());
    SetStopCallback({});
    RequestStop();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(WaitForSingleObject(StopEvent(), 0), WAIT_OBJECT_0);

    SetStopCallback(Recorder());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0], std::this_thread::get_id());
    RequestStop();
    EXPECT_EQ(Calls().size(), 1u);
}

}  // namespace
