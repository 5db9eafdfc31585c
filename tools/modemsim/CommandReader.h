// Gathers the bytes a client writes into command lines. A stick takes a line when CR arrives (the
// LF that the system sends after it, like any LF, is ignored), however the bytes were split by the
// writes that carried them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// After the "> " prompt a stick takes text up to Ctrl-Z (send) or ESC (cancel), CR included.
enum class LineKind { Command, PromptText, PromptCancelled };

struct ReceivedLine {
    std::string text;      // without CR; of a line that was too long, its first kMaxLine bytes
    bool tooLong = false;  // sticks answer such a line with ERROR, whatever it starts with
    LineKind kind = LineKind::Command;
};

class CommandReader {
public:
    static constexpr std::size_t kMaxLine = 2048;

    // The lines completed by `bytes`, empty lines left out.
    std::vector<ReceivedLine> Feed(std::string_view bytes);
    // Forgets a line in progress (its writer has gone).
    void Clear() {
        m_line = ReceivedLine{};
        m_promptText = false;
    }
    // The stick has written its prompt: what comes next is text up to Ctrl-Z or ESC.
    void ExpectPromptText() { m_promptText = true; }

private:
    // One byte of prompt text; true when it ended the text.
    bool FeedPromptText(char c);

    ReceivedLine m_line;
    bool m_promptText = false;
};

}  // namespace modemsim
