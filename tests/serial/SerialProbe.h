// Plays the writer thread's part of the link's queue protocol, so the protocol runs without a port.
#pragma once

#include <string>

#include "serial/Serial.h"
#include "win32/kernel.h"

struct SerialProbe {
    // Whether the writer would be woken to send the head command.
    static bool IsSendSignalled(const CSerial& serial) {
        return WaitForSingleObject(serial.m_hSendEvent, 0) == WAIT_OBJECT_0;
    }
    // The writer's wake-up: false when there is nothing to send, else the head command in `head`.
    static bool TakeSendTurn(CSerial& serial, std::string& head) { return serial.TakeSendTurn(head); }
};
