// The stick's command interpreter: answers one command line from the modem state and changes the
// state as the commands ask. Pure: no I/O, no clock, so every answer can be checked from a table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modemsim/CommandLine.h"
#include "modemsim/ModemState.h"
#include "modemsim/Profile.h"

namespace modemsim {

struct Reply {
    // The information text of each command of the line that has any, one entry per command, its
    // lines without framing. A stick frames each entry as one block and separates the blocks.
    std::vector<std::vector<std::string>> texts;
    std::string final;            // the final result: "OK", "ERROR" or "+CME ERROR: <n>"
    bool networkChanged = false;  // the preferences moved the stick to another radio network
    // Reports that follow the answer after a while: the network's USSD answer.
    std::vector<std::string> later;
    // The stick writes its "> " prompt instead of a final result and takes text up to Ctrl-Z.
    bool prompt = false;
};

class Responder {
public:
    explicit Responder(const Profile& profile, SimCard sim = {});

    // The answer to one received line (without CR/LF); nullopt for a line that is no command at all
    // (no "AT" in front), which a stick ignores.
    std::optional<Reply> Answer(std::string_view line);
    // The text typed after a prompt: ended by Ctrl-Z (sent) or by ESC (cancelled).
    Reply AnswerPromptText(std::string_view text, bool cancelled);
    // A message arrives in `store`: its index, or nothing when the store is full or unknown.
    std::optional<int> Receive(const std::string& store, const std::string& pdu);

    const Profile& GetProfile() const { return m_profile; }
    ModemState& State() { return m_state; }
    const ModemState& State() const { return m_state; }

private:
    using Lines = std::vector<std::string>;
    using Handler = bool (Responder::*)(const Command&, Lines&);
    struct Entry;
    static const Entry* Find(std::string_view name);

    bool Execute(const Command& command, Reply& reply);
    // Fails the command with an extended error instead of the plain ERROR.
    bool FailWith(const char* result);

    // Basic commands and identity (Responder.cpp).
    bool Reset(const Command& command, Lines& lines);
    bool Echo(const Command& command, Lines& lines);
    bool Identify(const Command& command, Lines& lines);
    bool Accept(const Command& command, Lines& lines);
    bool IdentityValue(const Command& command, Lines& lines);
    bool Capabilities(const Command& command, Lines& lines);
    bool FixedSetting(const Command& command, Lines& lines);
    bool HardwareVersion(const Command& command, Lines& lines);

    // Radio and operator (NetworkCommands.cpp).
    bool SignalQuality(const Command& command, Lines& lines);
    bool OperatorSelection(const Command& command, Lines& lines);
    bool SystemConfiguration(const Command& command, Lines& lines);
    bool ZteNetworkPreference(const Command& command, Lines& lines);
    bool ZteNetworkState(const Command& command, Lines& lines);
    bool ZteOperatingMode(const Command& command, Lines& lines);
    bool Registration(const Command& command, Lines& lines);

    // The SIM's PIN state (SimCommands.cpp).
    bool SimPin(const Command& command, Lines& lines);
    bool HuaweiSimPin(const Command& command, Lines& lines);
    bool ZtePinAttempts(const Command& command, Lines& lines);

    // Packet contexts (PacketCommands.cpp).
    bool PdpContexts(const Command& command, Lines& lines);

    // Text messages and USSD (MessageCommands.cpp, UssdCommands.cpp).
    bool MessageFormat(const Command& command, Lines& lines);
    bool MessageStores(const Command& command, Lines& lines);
    bool ListMessages(const Command& command, Lines& lines);
    bool ReadMessage(const Command& command, Lines& lines);
    bool DeleteMessage(const Command& command, Lines& lines);
    bool SendMessage(const Command& command, Lines& lines);
    bool NewMessageIndications(const Command& command, Lines& lines);
    bool ServiceCentre(const Command& command, Lines& lines);
    bool CharacterSet(const Command& command, Lines& lines);
    bool Ussd(const Command& command, Lines& lines);
    // The network's answer to a USSD string, as the +CUSD report this stick writes.
    std::string UssdReport(int state, const std::string& text) const;

    const Profile& m_profile;
    ModemState m_state;
    const char* m_failure = nullptr;  // set by FailWith for the command being executed
    Reply* m_reply = nullptr;         // the reply being built, for what comes after the final result
};

}  // namespace modemsim
