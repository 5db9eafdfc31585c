// The link's stop-and-wait queue: one command in flight, each released by the completion before it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "serial/Serial.h"
#include "support/SerialProbe.h"

namespace {

std::string Turn(CSerial& serial) {
    std::string head;
    return SerialProbe::TakeSendTurn(serial, head) ? head : "<nothing>";
}

TEST(SerialQueue, ThreeCommandsOnAnIdleLinkGoOneAtATime) {
    CSerial serial;
    serial.QueueCommand("ATZ\r\n");
    serial.QueueCommand("ATI\r\n");
    serial.QueueCommand("AT+CSQ\r\n");
    ASSERT_TRUE(SerialProbe::IsSendSignalled(serial));
    EXPECT_EQ(Turn(serial), "ATZ\r\n");
    EXPECT_FALSE(SerialProbe::IsSendSignalled(serial));

    // Each completion names the command it completed, for the parser to know what was answered.
    EXPECT_EQ(serial.CompleteCommand(), "ATZ\r\n");
    ASSERT_TRUE(SerialProbe::IsSendSignalled(serial));
    EXPECT_EQ(Turn(serial), "ATI\r\n");
    EXPECT_FALSE(SerialProbe::IsSendSignalled(serial));

    EXPECT_EQ(serial.CompleteCommand(), "ATI\r\n");
    ASSERT_TRUE(SerialProbe::IsSendSignalled(serial));
    EXPECT_EQ(Turn(serial), "AT+CSQ\r\n");

    // The last completion leaves nothing to send and does not wake the writer.
    EXPECT_EQ(serial.CompleteCommand(), "AT+CSQ\r\n");
    EXPECT_FALSE(SerialProbe::IsSendSignalled(serial));
    EXPECT_EQ(Turn(serial), "<nothing>");
}

TEST(SerialQueue, ACommandQueuedBehindOneInFlightWaitsForItsCompletion) {
    CSerial serial;
    serial.QueueCommand("AT^SYSINFO\r\n");
    EXPECT_EQ(Turn(serial), "AT^SYSINFO\r\n");
    serial.QueueCommand("AT+COPS?\r\n");
    EXPECT_FALSE(SerialProbe::IsSendSignalled(serial));
    // The head stays queued until its final result: a second wake-up sends it again, not the next one.
    EXPECT_EQ(Turn(serial), "AT^SYSINFO\r\n");
}

TEST(SerialQueue, CompletingWithNothingQueuedChangesNothing) {
    CSerial serial;
    EXPECT_EQ(serial.CompleteCommand(), "");
    EXPECT_FALSE(SerialProbe::IsSendSignalled(serial));
    serial.QueueCommand("ATZ\r\n");
    EXPECT_TRUE(SerialProbe::IsSendSignalled(serial));
    EXPECT_EQ(Turn(serial), "ATZ\r\n");
}

// The final result and the end of the wait for it can come together: the give-up that loses the race
// must not take the next command with it.
TEST(SerialQueue, GivingUpACommandThatHasBeenCompletedChangesNothing) {
    CSerial serial;
    serial.QueueCommand("AT+CSQ\r\n");
    serial.QueueCommand("ATI\r\n");
    SerialProbe::SendTurn turn;
    ASSERT_TRUE(SerialProbe::TakeSendTurn(serial, turn));
    serial.CompleteCommand();
    SerialProbe::GiveUp(serial, turn);
    EXPECT_EQ(SerialProbe::Queue(serial), std::vector<std::string>{"ATI\r\n"});
    EXPECT_TRUE(SerialProbe::IsSendSignalled(serial));
}

TEST(SerialQueue, IsQueuedSeesTheCommandInFlightAndThoseWaiting) {
    CSerial serial;
    EXPECT_FALSE(serial.IsQueued("AT+ZPAS?\r\n"));
    serial.QueueCommand("AT+ZPAS?\r\n");
    serial.QueueCommand("AT+CSQ\r\n");
    std::string head;
    ASSERT_TRUE(SerialProbe::TakeSendTurn(serial, head));
    EXPECT_TRUE(serial.IsQueued("AT+ZPAS?\r\n"));
    EXPECT_TRUE(serial.IsQueued("AT+CSQ\r\n"));
    EXPECT_FALSE(serial.IsQueued("AT+ZPAS?"));
    serial.CompleteCommand();
    EXPECT_FALSE(serial.IsQueued("AT+ZPAS?\r\n"));
}

TEST(SerialQueue, CommandsQueuedFromSeveralThreadsAreAllSentInTheirOrder) {
    CSerial serial;
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t) {
        callers.emplace_back([&serial, t] {
            for (int i = 0; i < 50; ++i) {
                serial.QueueCommand(std::to_string(t) + " " + std::to_string(i));
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    std::vector<int> next(3, 0);
    for (std::string head; SerialProbe::TakeSendTurn(serial, head); serial.CompleteCommand()) {
        const int caller = head[0] - '0';
        EXPECT_EQ(head.substr(2), std::to_string(next[caller]++));
    }
    EXPECT_EQ(next, std::vector<int>(3, 50));
}

}  // namespace
