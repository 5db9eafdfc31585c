// A command the modem never answers: how long the link waits for its final result, and the log line
// that tells of it. A stick loses a command now and then (after a radio reset, under load), and
// without a bound every command behind it would wait for good.
#pragma once

#include <string>
#include <string_view>

#include "win32/Types.h"

// How long the link waits for a command's final result, counted from its write; a setting of each
// link, with these defaults.
struct AnswerWaits {
    // A registration request (AT+COPS=) may search the networks for two minutes.
    DWORD registrationMs = 120000;
    DWORD otherMs = 30000;
    // A stick shows the "> " prompt for a message's text at once; one that has not by then will not.
    DWORD promptMs = 5000;
};

// The wait for `command` (with its line end).
DWORD AnswerWaitFor(std::string_view command, const AnswerWaits& waits);

// "Warning : No answer from the modem to <command>\n", the command without its line end and with
// the argument of a command that carries a secret (a SIM PIN) masked.
std::wstring NoAnswerWarning(std::string_view command);
