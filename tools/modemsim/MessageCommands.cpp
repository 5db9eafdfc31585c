// Text messages in PDU mode: the stores (+CPMS), listing, reading and deleting what they hold, and
// sending with the "> " prompt (+CMGS). Each list or read marks an unread message read, as sticks do.
#include <string>
#include <utility>

#include "messages/Hex.h"
#include "modemsim/Responder.h"

namespace modemsim {

namespace {

// +CMS ERROR codes of 27.005 that these commands give.
constexpr const char* kInvalidIndex = "+CMS ERROR: 321";
constexpr const char* kInvalidPdu = "+CMS ERROR: 304";
constexpr const char* kStoreUnavailable = "+CMS ERROR: 302";

// The TPDU length of a listed PDU: its octets without the service centre's address.
std::size_t TpduLength(const std::string& pdu) {
    const std::optional<Octets> octets = OctetsFromHex(pdu);
    if (!octets || octets->empty()) {
        return 0;
    }
    // The first octet counts the address octets after it. A PDU starting with 07 has 1 + 7 = 8
    // octets to skip, one starting with 00 just 1. If nothing is left after them the length is 0,
    // which no valid announced length equals.
    const std::size_t centre = 1U + (*octets)[0];
    return octets->size() > centre ? octets->size() - centre : 0;
}

}  // namespace

bool Responder::MessageFormat(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    switch (command.form) {
        case Form::Read:
            lines.push_back("+CMGF: " + std::to_string(messages.format));
            return true;
        case Form::Test:
            lines.emplace_back("+CMGF: (0-1)");
            return true;
        case Form::Set:
            if (command.args[0] != "0" && command.args[0] != "1") {
                return false;
            }
            // Format 1 is accepted and reported, but listing, reading and sending then return
            // false until 0 is set again.
            messages.format = command.args[0] == "1" ? 1 : 0;
            return true;
        case Form::Action:
            break;
    }
    return false;
}

bool Responder::MessageStores(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    // Gives "used,total", so "3,10" for three messages in a store of ten. The store name must be a
    // known one, since operator[] would add an unknown name to the map.
    auto usage = [&](const std::string& store) {
        return std::to_string(messages.stores[store].size()) + "," + std::to_string(messages.storeSize);
    };
    if (command.form == Form::Read) {
        lines.push_back("+CPMS: \"" + messages.readStore + "\"," + usage(messages.readStore) + ",\"" +
                        messages.writeStore + "\"," + usage(messages.writeStore) + ",\"" +
                        messages.receiveStore + "\"," + usage(messages.receiveStore));
        return true;
    }
    if (command.form == Form::Test) {
        lines.emplace_back("+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")");
        return true;
    }
    if (command.form != Form::Set || command.args.size() > 3) {
        return false;
    }
    // Parameters are matched by position to the read, write and receive store; a store whose
    // parameter is omitted stays as it was.
    std::string* const settings[] = {&messages.readStore, &messages.writeStore, &messages.receiveStore};
    for (std::size_t n = 0; n < command.args.size(); ++n) {
        const std::optional<std::string> store = Unquote(command.args[n]);
        if (!store || messages.stores.count(*store) == 0) {
            return FailWith(kStoreUnavailable);
        }
        *settings[n] = *store;
    }
    lines.push_back("+CPMS: " + usage(messages.readStore) + "," + usage(messages.writeStore) + "," +
                    usage(messages.receiveStore));
    return true;
}

bool Responder::ListMessages(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    if (command.form == Form::Test) {
        lines.emplace_back("+CMGL: (0-4)");
        return true;
    }
    // A plain AT+CMGL counts as 0, the unread messages.
    const std::optional<long long> wanted = command.form == Form::Set ? ParseNumber(command.args[0]) : 0;
    if (messages.format != 0 || !wanted || *wanted > 4) {
        return false;
    }
    for (auto& [index, stored] : messages.stores[messages.readStore]) {
        const int status = stored.read ? 1 : 0;
        // Status is only ever 0 (unread) or 1 (read) here and 4 selects both, so 2 and 3 list
        // nothing and still succeed.
        if (*wanted != 4 && *wanted != status) {
            continue;
        }
        lines.push_back("+CMGL: " + std::to_string(index) + "," + std::to_string(status) + ",," +
                        std::to_string(TpduLength(stored.pdu)));
        lines.push_back(stored.pdu);
        // Set after the status was written out, so a message shows as 0 the first time and a
        // second AT+CMGL=0 leaves it out.
        stored.read = true;
    }
    return true;
}

bool Responder::ReadMessage(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    if (command.form == Form::Test) {
        return true;
    }
    const std::optional<long long> index =
        command.form == Form::Set ? ParseNumber(command.args[0]) : std::nullopt;
    if (messages.format != 0 || !index) {
        return false;
    }
    auto& store = messages.stores[messages.readStore];
    const auto found = store.find(static_cast<int>(*index));
    // An empty place has its own error code, while a missing or malformed index above returns
    // plain false.
    if (found == store.end()) {
        return FailWith(kInvalidIndex);
    }
    lines.push_back("+CMGR: " + std::to_string(found->second.read ? 1 : 0) + ",," +
                    std::to_string(TpduLength(found->second.pdu)));
    lines.push_back(found->second.pdu);
    found->second.read = true;
    return true;
}

bool Responder::DeleteMessage(const Command& command, Lines& /*lines*/) {
    if (command.form == Form::Test) {
        return true;
    }
    const std::optional<long long> index =
        command.form == Form::Set ? ParseNumber(command.args[0]) : std::nullopt;
    if (!index) {
        return false;
    }
    MessageState& messages = m_state.messages;
    // Deleting an empty place is no error on these sticks.
    messages.stores[messages.readStore].erase(static_cast<int>(*index));
    return true;
}

// Only stores the announced length and asks for the prompt; the PDU itself comes later, through
// AnswerPromptText.
bool Responder::SendMessage(const Command& command, Lines& /*lines*/) {
    const std::optional<long long> length =
        command.form == Form::Set ? ParseNumber(command.args[0]) : std::nullopt;
    // The test form has no length, so it also ends up in this branch and succeeds there; a set
    // with a bad length, or one sent in text format, fails.
    if (m_state.messages.format != 0 || !length || *length < 1 || *length > 164) {
        return command.form == Form::Test;
    }
    m_state.messages.sendLength = static_cast<int>(*length);
    m_reply->prompt = true;
    return true;
}

Reply Responder::AnswerPromptText(std::string_view text, bool cancelled) {
    MessageState& messages = m_state.messages;
    Reply reply;
    // Taken and cleared before any return, so a cancelled or refused message leaves no length
    // behind for the next one.
    const int announced = std::exchange(messages.sendLength, 0);
    if (cancelled) {
        reply.final = "OK";
        return reply;
    }
    const std::string pdu(text);
    // The checks below depend on their order. Once the TPDU length equals an announced length of 1
    // or more, the PDU is known to have an octet after the address, so indexing it stays in range.
    // The low two bits of that octet give the message type: 0x11 & 0x03 is 1, a submit, while 0x04
    // & 0x03 is 0 and is refused.
    const std::optional<Octets> octets = OctetsFromHex(pdu);
    // An SMS-SUBMIT whose length AT+CMGS announced.
    if (!octets || TpduLength(pdu) != static_cast<std::size_t>(announced) ||
        ((*octets)[1U + (*octets)[0]] & 0x03) != 1) {
        reply.final = kInvalidPdu;
        return reply;
    }
    messages.sent.push_back(pdu);
    // The reference wraps as a single octet: 255 is followed by 0, while the counter itself runs
    // on.
    reply.texts.push_back({"+CMGS: " + std::to_string(messages.nextReference++ % 256)});
    reply.final = "OK";
    return reply;
}

// Stores an incoming message as unread and returns its index, or nullopt when the store is unknown
// or full.
std::optional<int> Responder::Receive(const std::string& store, const std::string& pdu) {
    MessageState& messages = m_state.messages;
    const auto found = messages.stores.find(store);
    if (found == messages.stores.end() || static_cast<int>(found->second.size()) >= messages.storeSize) {
        return std::nullopt;
    }
    // Takes the lowest free index, so places freed by a delete are used again: with 0, 1 and 3
    // taken the result is 2. As the store is not full, the search ends below storeSize.
    int index = 0;
    while (found->second.count(index) != 0) {
        ++index;
    }
    found->second[index] = {pdu, false};
    return index;
}

bool Responder::NewMessageIndications(const Command& command, Lines& lines) {
    if (command.form == Form::Read) {
        lines.emplace_back("+CNMI: 2,1,0,0,0");
    }
    // Set and test succeed without storing anything, so a read gives the same line whatever was
    // set.
    return command.form != Form::Action;
}

bool Responder::ServiceCentre(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    if (command.form == Form::Read) {
        // The address type is derived from the number, not stored: 145 (international) with a
        // leading "+", otherwise 129. A type given as second parameter of a set is ignored.
        lines.push_back("+CSCA: \"" + messages.serviceCentre + "\"," +
                        (messages.serviceCentre.starts_with('+') ? "145" : "129"));
        return true;
    }
    if (command.form != Form::Set) {
        return command.form == Form::Test;
    }
    const std::optional<std::string> number = Unquote(command.args[0]);
    if (!number) {
        return false;
    }
    messages.serviceCentre = *number;
    return true;
}

bool Responder::CharacterSet(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    switch (command.form) {
        case Form::Read:
            lines.push_back("+CSCS: \"" + messages.charset + "\"");
            return true;
        case Form::Test:
            lines.emplace_back("+CSCS: (\"IRA\",\"GSM\",\"UCS2\")");
            return true;
        case Form::Set: {
            const std::optional<std::string> charset = Unquote(command.args[0]);
            // With charsetFixed, each set is refused, even one naming the current charset, while
            // read and test still answer.
            if (!charset || messages.charsetFixed ||
                (*charset != "IRA" && *charset != "GSM" && *charset != "UCS2")) {
                return false;
            }
            messages.charset = *charset;
            return true;
        }
        case Form::Action:
            break;
    }
    return false;
}

}  // namespace modemsim
