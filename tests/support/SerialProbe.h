// Plays the writer thread's part of the link's queue protocol, so the protocol runs without a port.
#pragma once

#include <string>
#include <vector>

#include "serial/Serial.h"
#include "win32/Kernel.h"

struct SerialProbe {
    using SendTurn = CSerial::SendTurn;

    // Whether the writer would be woken to send the head command.
    static bool IsSendSignalled(const CSerial& serial) {
        return WaitForSingleObject(serial.m_hSendEvent, 0) == WAIT_OBJECT_0;
    }
    // The writer's wake-up: false when there is nothing to send, else the head command in `head`.
    static bool TakeSendTurn(CSerial& serial, std::string& head) {
        SendTurn turn;
        const bool taken = serial.TakeSendTurn(turn);
        head = turn.command;
        return taken;
    }
    static bool TakeSendTurn(CSerial& serial, SendTurn& turn) { return serial.TakeSendTurn(turn); }
    // The writer's bound for `turn` has run out.
    static void GiveUp(CSerial& serial, const SendTurn& turn) { serial.GiveUp(turn); }
    // The whole queue, the command in flight first.
    static std::vector<std::string> Queue(const CSerial& serial) {
        std::lock_guard guard(serial.m_queueLock);
        std::vector<std::string> queue;
        for (const CSerial::QueuedCommand& command : serial.m_commandQueue) {
            queue.push_back(command.text);
        }
        return queue;
    }
    // Whether the link's own handles are all closed.
    static bool IsClosed(const CSerial& serial) {
        for (const HANDLE event : {serial.m_hReaderStop, serial.m_hWriterStop, serial.m_hSendEvent}) {
            if (WaitForSingleObject(event, 0) != WAIT_FAILED) {
                return false;
            }
        }
        return true;
    }
};
