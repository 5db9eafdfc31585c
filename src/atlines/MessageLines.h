// The lines of USSD and text messages, told apart before any line can end the command in flight:
// a network's USSD text may read "Bundle BOOKED" or hold a line that is just "OK", and a listed
// message comes as a header line and a PDU line that belong together. Plain text in, whole reports
// out; no port and no thread.
#pragma once

#include <string>
#include <string_view>

// Where the reports go: the messages feature, on the link's reader thread.
class IMessageLines {
public:
    virtual ~IMessageLines() = default;
    // A +CUSD report, its text joined across the line breaks the network put in it (as "\n").
    virtual void OnUssdAnswer(const std::string& line) = 0;
    // +CMTI: a message has arrived in `store` at `index`.
    virtual void OnNewMessage(const std::string& store, int index) = 0;
    // A +CMGL or +CMGR header and the PDU line after it. `index` is -1 for +CMGR, which has none.
    virtual void OnListedMessage(int index, const std::string& pdu) = 0;
    // The other answers of the message commands: +CPMS, +CSCA, +CMGS, and +CSCS (the character set
    // the USSD texts come in).
    virtual void OnMessageAnswer(const std::string& line) = 0;
    // Any final result, with the command it answered (its line end included), so that the feature
    // knows which of its commands succeeded. `line` is the result as the modem wrote it.
    virtual void OnFinalResult(const std::string& command, bool ok, std::string_view line) = 0;
};

class CMessageLineReader {
public:
    // True when the line was one of these reports or part of one: it is then no final result and
    // no status line, whatever it contains.
    bool Take(std::string_view line, IMessageLines* sink);

private:
    enum class Expect { Nothing, Pdu, UssdText };

    Expect m_expect = Expect::Nothing;
    // The open +CUSD text, or the header waiting for its PDU.
    std::string m_held;
};

// The index of a +CMGL header, or of a +CMTI report's second field; -1 when there is none.
int ReportIndex(std::string_view line);
