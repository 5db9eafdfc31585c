/*
 * Turns a byte stream into finished lines, one byte at a time. The line in progress and the prompt
 * mode are kept in members, so a line may span several Feed calls and one call may finish several
 * lines. In prompt mode each byte goes to FeedPromptText until Ctrl-Z or ESC switches back to
 * commands, even in mid-call.
 */
#include "modemsim/CommandReader.h"

namespace modemsim {

std::vector<ReceivedLine> CommandReader::Feed(std::string_view bytes) {
    std::vector<ReceivedLine> lines;
    for (char c : bytes) {
        if (m_promptText) {
            if (FeedPromptText(c)) {
                lines.push_back(std::move(m_line));
                // A moved-from line has no dependable text, and its kind would carry over to the
                // next one.
                m_line = ReceivedLine{};
            }
            continue;
        }
        if (c == '\r') {
            if (!m_line.text.empty()) {
                lines.push_back(std::move(m_line));
            }
            m_line = ReceivedLine{};
        } else if (c == '\n') {
            continue;
        } else if (m_line.text.size() < kMaxLine) {
            m_line.text.push_back(c);
        } else {
            m_line.tooLong = true;
        }
    }
    return lines;
}

bool CommandReader::FeedPromptText(char c) {
    constexpr char kCtrlZ = '\x1A';
    constexpr char kEscape = '\x1B';
    if (c == kCtrlZ || c == kEscape) {
        m_line.kind = c == kCtrlZ ? LineKind::PromptText : LineKind::PromptCancelled;
        m_promptText = false;
        return true;
    }
    if (c == '\r' || c == '\n') {
        return false;
    }
    if (m_line.text.size() < kMaxLine) {
        m_line.text.push_back(c);
    } else {
        m_line.tooLong = true;
    }
    return false;
}

}  // namespace modemsim
