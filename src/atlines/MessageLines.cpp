/*
 * Sorts message and USSD lines from the rest and hands complete reports to the sink. Take is a
 * small state machine: m_expect says whether the line before left a report open, and m_held keeps
 * that report's text so far. An open report is dealt with before any prefix is looked at, so lines
 * must come in the order the modem sent them, through the same reader. A null sink changes nothing
 * about which lines are consumed.
 */
#include "atlines/MessageLines.h"

#include "messages/UssdAnswer.h"

namespace {

// A network's text is at most 182 characters, or 160 written as UCS2 hexadecimal: a report that
// stays open far beyond that has lost its closing quote and is delivered as it is.
constexpr std::size_t kMaxUssdReport = 2048;

bool LineHas(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsPduLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    for (const char c : line) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) {
            return false;
        }
    }
    return true;
}

// The store named in quotes in +CMTI: "ME",0.
std::string QuotedStore(std::string_view line) {
    const std::size_t open = line.find('"');
    // Without an opening quote `close` becomes npos too, so the one test below covers both missing
    // quotes.
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(open + 1, close - open - 1));
}

}  // namespace

int ReportIndex(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return -1;
    }
    std::string_view rest = line.substr(colon + 1);
    // +CMTI names the store first.
    if (const std::size_t comma = rest.find(',');
        LineHas(line, "+CMTI:") && comma != std::string_view::npos) {
        // For `+CMTI: "ME",0` this leaves "0"; a `+CMGL: 3,1` header skips this step and its
        // digits end at the comma, giving 3.
        rest = rest.substr(comma + 1);
    }
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    int index = -1;
    for (const char c : rest) {
        // Digits stop being taken once the index exceeds 100000, so it peaks at 1000009 and cannot
        // overflow an int.
        if (c < '0' || c > '9' || index > 100000) {
            break;
        }
        index = (index < 0 ? 0 : index * 10) + (c - '0');
    }
    return index;
}

bool CMessageLineReader::Take(std::string_view line, IMessageLines* sink) {
    if (m_expect == Expect::UssdText) {
        m_held += '\n';
        m_held.append(line);
        // The size limit ends a report whose closing quote never comes; without it every later
        // line would be swallowed as USSD text.
        if (!IsUssdAnswerOpen(m_held) || m_held.size() > kMaxUssdReport) {
            m_expect = Expect::Nothing;
            if (sink != nullptr) {
                sink->OnUssdAnswer(m_held);
            }
            m_held.clear();
        }
        return true;
    }
    if (m_expect == Expect::Pdu) {
        // The wait for a PDU lasts one line. State and header are cleared before the line is
        // examined, because a line that is no PDU falls through and may itself be a header that
        // sets both again.
        m_expect = Expect::Nothing;
        const std::string header = std::move(m_held);
        m_held.clear();
        if (IsPduLine(line)) {
            if (sink != nullptr) {
                // The first field of a +CMGR header is the message status, which ReportIndex would
                // mistake for an index.
                sink->OnListedMessage(LineHas(header, "+CMGR:") ? -1 : ReportIndex(header),
                                      std::string(line));
            }
            return true;
        }
        // A header with no PDU after it: the line is read on its own.
    }
    if (LineHas(line, "+CUSD:")) {
        if (IsUssdAnswerOpen(line)) {
            m_expect = Expect::UssdText;
            m_held = line;
        } else if (sink != nullptr) {
            sink->OnUssdAnswer(std::string(line));
        }
        return true;
    }
    if (LineHas(line, "+CMGL:") || LineHas(line, "+CMGR:")) {
        m_expect = Expect::Pdu;
        m_held = line;
        return true;
    }
    if (LineHas(line, "+CMTI:")) {
        if (sink != nullptr) {
            sink->OnNewMessage(QuotedStore(line), ReportIndex(line));
        }
        return true;
    }
    if (LineHas(line, "+CPMS:") || LineHas(line, "+CSCA:") || LineHas(line, "+CMGS:") ||
        LineHas(line, "+CSCS:")) {
        if (sink != nullptr) {
            sink->OnMessageAnswer(std::string(line));
        }
        return true;
    }
    return false;
}
