// What discovery tells of a stick that is on the bus but not a modem yet, in the words the window
// and the log use.
#pragma once

#include <string>
#include <vector>

#include "setupapi/UnreadyStick.h"

// "<product> (<vvvv:pppp>): " and what keeps the stick from being a modem.
std::wstring UnreadyStickLine(const tovisk::setupapi::UnreadyStick& stick);

// A line for each such stick on the machine now, each also written to the log; none when every
// stick is a modem.
std::vector<std::wstring> LogUnreadySticks();
