/*
 * Checks that timed output pieces reach a port in order, none early and none cut off when the port
 * is full. A pipe stands in for the port: the queue writes to one end and the test reads the
 * other. The tests pass the time in themselves, so nothing sleeps.
 */
#include "modemsim/OutputQueue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace modemsim {
namespace {

using std::chrono::milliseconds;

class OutputQueueTest : public testing::Test {
protected:
    // Non-blocking ends make a full pipe cut a write short and an empty one read as nothing, where
    // a blocking pipe would hang the test.
    void SetUp() override { ASSERT_EQ(pipe2(m_pipe, O_NONBLOCK), 0); }
    void TearDown() override {
        close(m_pipe[0]);
        close(m_pipe[1]);
    }

    std::string Written() {
        char buffer[256];
        const ssize_t length = read(m_pipe[0], buffer, sizeof buffer);
        return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
    }

    int m_pipe[2] = {-1, -1};
    const OutputQueue::Clock::time_point m_start = OutputQueue::Clock::now();
};

TEST_F(OutputQueueTest, WritesEachPieceAtItsTimeAndAfterThePauseThatFollowsThePieceBefore) {
    OutputQueue queue;
    queue.Push("\r\n+CS", m_start, milliseconds(10));
    queue.Push("Q: 17,99\r\n", m_start, milliseconds(10));
    queue.Push("\r\nOK\r\n", m_start + milliseconds(50));
    EXPECT_TRUE(queue.WriteDue(m_pipe[1], m_start));
    EXPECT_EQ(Written(), "\r\n+CS");
    // The second half waits out its pause after the first, though it was due at once.
    EXPECT_EQ(queue.NextDue(), m_start + milliseconds(10));
    queue.WriteDue(m_pipe[1], m_start + milliseconds(9));
    EXPECT_EQ(Written(), "");
    queue.WriteDue(m_pipe[1], m_start + milliseconds(10));
    EXPECT_EQ(Written(), "Q: 17,99\r\n");
    queue.WriteDue(m_pipe[1], m_start + milliseconds(50));
    EXPECT_EQ(Written(), "\r\nOK\r\n");
    EXPECT_FALSE(queue.NextDue().has_value());
}

TEST_F(OutputQueueTest, KeepsWhatAFullPortCannotTakeAndBoundsWhatItHolds) {
    // A Linux pipe holds 64 KiB by default, enough for the whole answer, so it is shrunk to make
    // the queue meet a full port.
    ASSERT_GT(fcntl(m_pipe[1], F_SETPIPE_SZ, 4096), 0);
    OutputQueue queue;
    const std::string answer(64 * 1024, 'a');
    queue.Push(answer, m_start);
    // Beyond its bound the queue drops new pieces, as a stick whose client never reads.
    queue.Push("lost", m_start);
    std::string drained;
    auto drain = [&] {
        for (std::string chunk = Written(); !chunk.empty(); chunk = Written()) {
            drained += chunk;
        }
    };
    int blocked = 0;
    // False means that text is still waiting for room, so each round empties the pipe and tries
    // again.
    while (!queue.WriteDue(m_pipe[1], m_start)) {
        ++blocked;
        drain();
    }
    drain();
    EXPECT_GT(blocked, 0);
    EXPECT_EQ(drained, answer);
    queue.Push("after", m_start);
    queue.Clear();
    EXPECT_FALSE(queue.NextDue().has_value());
}

}  // namespace
}  // namespace modemsim
