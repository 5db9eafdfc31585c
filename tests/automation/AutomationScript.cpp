/*
 * Turns the text of a script into a list of steps. ParseAutomationScript cuts the text at each ';'
 * and hands each trimmed piece that is not empty to ReadStep, which splits it at its first ':'
 * into a kind and an argument and sets the action. The argument then goes to a reader for that
 * kind, which fills the step's other fields. A refusal comes back as false with the reason in
 * `why`; the step may be half filled by then, so the parser discards it along with those already
 * read.
 */
#include "automation/AutomationScript.h"

#include <charconv>
#include <optional>
#include <utility>

#include "win32/Text.h"

namespace {

// Window and command numbers are 16 bits wide in a command message.
constexpr int kHighestId = 0xFFFF;
// An hour: longer is a mistake in the script, not a pause.
constexpr int kLongestPause = 3600 * 1000;

// Returns a view into the caller's characters, not a copy. Blanks inside stay: " pause:250\r\n"
// gives "pause:250". Once a first non-blank is found a last one must exist, so the second search
// cannot fail.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Accepts a decimal number from 0 to `highest` that fills the whole text. from_chars stops at the
// first character it cannot use, so "12a" leaves `end` at the 'a' and is refused. It does read a
// minus sign, hence the test for values below 0.
std::optional<int> Number(std::string_view text, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// "<id>=<text>": the id, and the text after the sign.
bool IdAndText(std::string_view argument, std::string_view sign, AutomationStep& step) {
    // The first sign divides the argument, so the text may hold the sign again: "5=a=b" is id 5
    // with the text "a=b".
    const std::size_t at = argument.find(sign);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::optional<int> id = Number(argument.substr(0, at), kHighestId);
    if (!id) {
        return false;
    }
    step.id = *id;
    // Converted to wide text because the step keeps it as a wstring. An empty text is accepted, so
    // "1007=" can wait for an empty control.
    step.text = tovisk::win32::FromUtf8(argument.substr(at + sign.size()));
    return true;
}

bool ReadWait(std::string_view argument, AutomationStep& step, std::string& why) {
    const std::size_t sign = argument.find('=');
    // The '!' counts only directly before the first '='. In "1019=a!=b" that '=' follows the 9, so
    // the step waits for the text "a!=b". The test for sign > 0 keeps the index in range when the
    // argument begins with '='.
    const bool otherThan = sign != std::string_view::npos && sign > 0 && argument[sign - 1] == '!';
    step.action = otherThan ? AutomationAction::WaitOtherThan : AutomationAction::WaitFor;
    if (!IdAndText(argument, otherThan ? "!=" : "=", step)) {
        why = "wants <id>=<text> or <id>!=<text>";
        return false;
    }
    return true;
}

bool ReadId(std::string_view argument, AutomationStep& step, std::string& why) {
    const std::optional<int> id = Number(argument, kHighestId);
    if (!id) {
        why = "wants a number from 0 to 65535";
        return false;
    }
    step.id = *id;
    return true;
}

bool ReadAnswer(std::string_view argument, AutomationStep& step, std::string& why) {
    constexpr std::pair<std::string_view, AutomationAnswer> kAnswers[] = {
        {"yes", AutomationAnswer::Yes}, {"no", AutomationAnswer::No}, {"ok", AutomationAnswer::Ok}};
    for (const auto& [name, answer] : kAnswers) {
        if (argument == name) {
            step.answer = answer;
            return true;
        }
    }
    why = "wants yes, no or ok";
    return false;
}

bool ReadShot(std::string_view argument, AutomationStep& step, std::string& why) {
    constexpr std::pair<std::string_view, AutomationWindow> kWindows[] = {
        {"main", AutomationWindow::Main},
        {"traffic", AutomationWindow::Traffic},
        {"history", AutomationWindow::History},
        {"ussd", AutomationWindow::Ussd},
        {"messages", AutomationWindow::Messages}};
    const std::size_t sign = argument.find('=');
    for (const auto& [name, window] : kWindows) {
        // At least one character must follow the '=', so "main=" is refused for want of a file.
        // Only the first '=' divides, so the path may contain others.
        if (sign != std::string_view::npos && argument.substr(0, sign) == name &&
            sign + 1 < argument.size()) {
            step.window = window;
            step.path = argument.substr(sign + 1);
            return true;
        }
    }
    why = "wants main, traffic, history, ussd or messages, then = and a file";
    return false;
}

bool ReadStep(std::string_view written, AutomationStep& step, std::string& why) {
    // Only the first ':' divides, so an argument may contain colons: "mark:a:b" has the label
    // "a:b".
    const std::size_t colon = written.find(':');
    if (colon == std::string_view::npos) {
        why = "not a step: wanted <kind>:<argument>";
        return false;
    }
    const std::string_view kind = written.substr(0, colon);
    const std::string_view argument = written.substr(colon + 1);
    step.written = written;
    if (kind == "wait") {
        return ReadWait(argument, step, why);
    }
    if (kind == "click" || kind == "command") {
        step.action = kind == "click" ? AutomationAction::Click : AutomationAction::Command;
        return ReadId(argument, step, why);
    }
    if (kind == "type") {
        step.action = AutomationAction::Type;
        if (!IdAndText(argument, "=", step)) {
            why = "wants <id>=<text>";
            return false;
        }
        return true;
    }
    if (kind == "answer") {
        step.action = AutomationAction::Answer;
        return ReadAnswer(argument, step, why);
    }
    if (kind == "pause") {
        step.action = AutomationAction::Pause;
        // Both ends count: 0 and 3600000 are accepted, 3600001 is not.
        const std::optional<int> milliseconds = Number(argument, kLongestPause);
        if (!milliseconds) {
            why = "wants milliseconds, up to an hour";
            return false;
        }
        step.milliseconds = *milliseconds;
        return true;
    }
    if (kind == "shot") {
        step.action = AutomationAction::Shot;
        return ReadShot(argument, step, why);
    }
    if (kind == "mark") {
        step.action = AutomationAction::Mark;
        step.label = argument;
        return true;
    }
    if (kind == "select") {
        step.action = AutomationAction::Select;
        // The row is read as text first, since IdAndText already splits and checks the id, then
        // turned back to UTF-8 for Number. For "1121=2" that gives id 1121 and row 2. The borrowed
        // text is cleared below so that the step carries only its row.
        const std::optional<int> row = IdAndText(argument, "=", step)
                                           ? Number(tovisk::win32::ToUtf8(step.text), kHighestId)
                                           : std::nullopt;
        if (!row) {
            why = "wants <id>=<row>";
            return false;
        }
        step.row = *row;
        step.text.clear();
        return true;
    }
    // With any argument but "read" a stall falls through and is reported as an unknown kind.
    if (kind == "stall" && argument == "read") {
        step.action = AutomationAction::Stall;
        return true;
    }
    why = "unknown kind of step";
    return false;
}

}  // namespace

bool ParseAutomationScript(std::string_view script, std::vector<AutomationStep>& steps, std::string& badStep,
                           std::string& why) {
    steps.clear();
    while (!script.empty()) {
        // The last step needs no ';': find then gives npos, and min takes the rest of the script.
        // There is no escape, so a step's text can never contain a ';'.
        const std::size_t end = std::min(script.find(';'), script.size());
        const std::string_view written = Trimmed(script.substr(0, end));
        // Skips the ';' as well, but not past the end, where remove_prefix would be undefined.
        // With "a;b" two characters go; with "b" only one.
        script.remove_prefix(std::min(end + 1, script.size()));
        if (written.empty()) {
            continue;
        }
        AutomationStep step{};
        if (!ReadStep(written, step, why)) {
            badStep = written;
            steps.clear();
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}
