/*
 * Turns one modem line into a LineOutcome. The text ParsedPart returns is checked for a final
 * result first, then for reports and echoes to drop, and what is left goes to the first matching
 * rule, whose handler fills the notices from the tokens cut here.
 */
#include "atlines/LineDispatch.h"

namespace {

// Boot and service-state reports come unasked every few seconds and mean nothing to the window.
constexpr std::string_view kIgnoredReports[] = {"^BOOT:", "^SRVST:"};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsIgnoredReport(std::string_view line) {
    for (const std::string_view report : kIgnoredReports) {
        if (Contains(line, report)) {
            return true;
        }
    }
    return false;
}

const LineRule* FindRule(std::string_view line, LineRules rules) {
    for (const LineRule& rule : rules) {
        if (Contains(line, rule.prefix)) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

void InterpretLine(const char* line, LineRules rules, LineOutcome& outcome) {
    if (line == nullptr) {
        return;
    }
    const std::string_view text = ParsedPart(line);
    // A dropped or unmatched line writes nothing to `outcome`, so the caller must pass a fresh one
    // for each line.
    if (IsFinalResult(text)) {
        outcome.completesCommand = true;
        outcome.succeeded = IsOkResult(text);
        return;
    }
    if (IsIgnoredReport(text) || IsCommandEcho(text)) {
        return;
    }
    if (const LineRule* rule = FindRule(text, rules)) {
        // The tokens live in the outcome, not in a local, because text notices keep pointers into
        // them.
        outcome.tokens.Assign(text);
        rule->handler(outcome.tokens, outcome.notices);
    }
}
