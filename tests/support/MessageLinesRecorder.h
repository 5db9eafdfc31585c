// Records what the message lines report, from whichever thread, as one text per report.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "atlines/MessageLines.h"

// Turns each callback into one line of text and appends it to a list, so a test can compare whole
// sequences of events. The callbacks go through Add, which takes the lock, so reports may come
// from several threads. Readers get a copy of the list.
class CMessageLinesRecorder : public IMessageLines {
public:
    void OnUssdAnswer(const std::string& line) override { Add("ussd " + line); }
    void OnNewMessage(const std::string& store, int index) override {
        Add("new " + store + " " + std::to_string(index));
    }
    void OnListedMessage(int index, const std::string& pdu) override {
        Add("listed " + std::to_string(index) + " " + pdu);
    }
    void OnMessageAnswer(const std::string& line) override { Add("answer " + line); }
    void OnFinalResult(const std::string& command, bool ok, std::string_view line) override {
        // Only the command's first line is shown; with no CR or LF, find_first_of gives npos and
        // substr keeps it whole.
        std::string shown = command.substr(0, command.find_first_of("\r\n"));
        Add("final " + shown + (ok ? " ok " : " failed ") + std::string(line));
    }

    std::vector<std::string> Events() const {
        std::lock_guard guard(m_lock);
        return m_events;
    }
    // The events that begin with `kind` ("ussd", "final" ...).
    std::vector<std::string> Of(std::string_view kind) const {
        std::vector<std::string> found;
        for (const std::string& event : Events()) {
            // The added space makes the whole first word match, so "new" would not pick up "newer
            // 1".
            if (event.starts_with(std::string(kind) + " ")) {
                found.push_back(event);
            }
        }
        return found;
    }

private:
    void Add(std::string event) {
        std::lock_guard guard(m_lock);
        m_events.push_back(std::move(event));
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_events;
};
