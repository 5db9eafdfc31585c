// What a stick says about its SIM card, and the PIN a user may type: plain functions over text, so
// they are tested with tables of real lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/Types.h"

// The answer to AT+CPIN?.
enum class SimState {
    Ready,  // "+CPIN: READY"
    Pin,    // "+CPIN: SIM PIN": the SIM wants its PIN
    Puk,    // "+CPIN: SIM PUK": blocked after too many wrong PINs
    Other,  // SIM PIN2, PH-SIM PIN and the rest, which this program does not answer
};

// Reads the attempts from the fields after a line's prefix; -1 when they say none.
using PinAttemptsReader = LONG (*)(std::string_view fields);

// Where a stick tells how many PIN attempts are left: the command that asks, and its answer.
struct PinAttemptsDialect {
    std::string_view query;   // with its line end
    std::string_view prefix;  // of the answer line
    PinAttemptsReader read;
};

// One line about the SIM: its state, or the PIN attempts left.
struct SimLine {
    std::optional<SimState> state;
    LONG attempts = -1;  // when no state: -1 when the line does not say
};

// A line that begins with "+CPIN:" or the dialect's attempts prefix; nothing for any other line, a
// command's echo among them. Blanks around the state do not count, but it is compared whole.
std::optional<SimLine> ReadSimLine(std::string_view line, const PinAttemptsDialect& dialect);

// Huawei's AT^CPIN? answer, "^CPIN: <code>,[<times>],<puk_times>,<pin_times>,<puk2_times>,
// <pin2_times>": <times> is empty when nothing is asked for, so the PIN attempts are the third
// field from the end.
LONG HuaweiPinAttempts(std::string_view fields);
// ZTE's AT+ZPINPUK=? answer, "+ZPINPUK: <pin_times>,<puk_times>".
LONG ZtePinAttempts(std::string_view fields);

// 4 to 8 ASCII digits. Nothing else may reach the command: a quote or a line end would end its
// argument or the command itself.
bool IsValidPin(std::wstring_view pin);
