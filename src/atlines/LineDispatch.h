// What every driver's ParseLine does with one line: a final result completes the command in
// flight; unsolicited reports the system does not show and command echoes are dropped; any other
// line goes to the handler of the first prefix it contains, in the driver's table order.
#pragma once

#include <span>
#include <string_view>

#include "atlines/AtTokens.h"
#include "atlines/LineHandlers.h"
#include "atlines/StatusNotices.h"

struct LineRule {
    std::string_view prefix;
    LineHandler handler;
};

using LineRules = std::span<const LineRule>;

// The meaning of one line. The notices' texts point into `tokens`.
struct LineOutcome {
    bool completesCommand = false;
    bool succeeded = false;  // the final result is OK
    AtTokens tokens;
    StatusNotices notices;
};

// Reads at most kMaxLineLength characters of the line; a null line means nothing.
void InterpretLine(const char* line, LineRules rules, LineOutcome& outcome);
