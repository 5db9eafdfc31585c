// USSD: the network's answers to a few codes, one of them a menu that waits for a reply. The texts
// hold "OK", "ERROR" and line breaks, as networks' texts do, so that a client must read them whole.
#include <string>
#include <utility>

#include "messages/Gsm7.h"
#include "messages/Hex.h"
#include "messages/SeptetPacking.h"
#include "messages/Ucs2.h"
#include "modemsim/Responder.h"

namespace modemsim {

namespace {

constexpr int kDone = 0;
constexpr int kFurtherAction = 1;
constexpr int kNotSupported = 4;

constexpr const char* kBalanceCode = "*100#";
constexpr const char* kMenuCode = "*101#";
constexpr const char* kBalanceText = "Balance: 5.00 EUR. Bundle BOOKED until 31.12.";
constexpr const char* kMenuText = "Bundles:\n1. 1 GB for 2 EUR\nOK\nERROR in your choice? Reply 9";
constexpr const char* kBookedText = "1 GB BOOKED. OK";
constexpr const char* kCancelledText = "Nothing booked.";

// What a person may type: digits, "*", "#" and "+". A plain request with anything else (a packed
// string sent to a stick that takes plain text) is refused.
bool IsCode(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789*#+") == std::string_view::npos;
}

std::wstring Wide(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

std::string Responder::UssdReport(int state, const std::string& text) const {
    std::string written;
    if (m_profile.ussdPacked) {
        written = HexFromOctets(PackUssd(*Gsm7FromText(Wide(text))));
    } else if (m_state.messages.charset == "UCS2") {
        written = HexFromOctets(Ucs2FromText(Wide(text)));
    } else {
        // Line breaks go out as the network put them, CR LF.
        for (const char c : text) {
            written += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
    }
    return "+CUSD: " + std::to_string(state) + ",\"" + written + "\",15";
}

bool Responder::Ussd(const Command& command, Lines& lines) {
    MessageState& messages = m_state.messages;
    if (command.form == Form::Read) {
        lines.emplace_back("+CUSD: 1");
        return true;
    }
    if (command.form != Form::Set) {
        return command.form == Form::Test;
    }
    if (command.args[0] == "2") {
        messages.ussdMenuOpen = false;
        return true;
    }
    if (command.args[0] != "1" || command.args.size() < 2) {
        return command.args[0] == "0" || command.args[0] == "1";
    }
    const std::optional<std::string> quoted = Unquote(command.args[1]);
    if (!quoted) {
        return false;
    }
    std::string code = *quoted;
    if (m_profile.ussdPacked) {
        const std::optional<Octets> octets = OctetsFromHex(code);
        if (!octets) {
            return false;
        }
        const std::wstring text = TextFromGsm7(UnpackUssd(*octets));
        code.assign(text.begin(), text.end());
    } else if (messages.charset == "UCS2") {
        // A plain string is written in the character set, UCS2 as hexadecimal.
        const std::optional<Octets> octets = OctetsFromHex(code);
        if (!octets) {
            return false;
        }
        const std::wstring text = TextFromUcs2(*octets);
        code.assign(text.begin(), text.end());
    }
    if (!IsCode(code)) {
        return false;
    }
    const bool menuOpen = std::exchange(messages.ussdMenuOpen, false);
    if (menuOpen) {
        m_reply->later.push_back(UssdReport(kDone, code == "1" ? kBookedText : kCancelledText));
    } else if (code == kBalanceCode) {
        m_reply->later.push_back(UssdReport(kDone, kBalanceText));
    } else if (code == kMenuCode) {
        messages.ussdMenuOpen = true;
        m_reply->later.push_back(UssdReport(kFurtherAction, kMenuText));
    } else {
        m_reply->later.push_back("+CUSD: " + std::to_string(kNotSupported));
    }
    return true;
}

}  // namespace modemsim
