/*
 * Runs a received command line against the modem state: the line is split, each command is looked
 * up by name, and its handler changes the state and adds text lines to the reply. Handlers share
 * one signature and report success as a bool, from which the final result is derived. The profile
 * decides which command families exist and supplies the identity texts. The basic and identity
 * handlers are here too; the message, network, SIM and packet handlers plug into the same table.
 */
#include "modemsim/Responder.h"

#include <array>
#include <utility>

namespace modemsim {

namespace {

// All is open to every profile; Execute admits the other two only if the profile's huaweiCommands
// or zteCommands flag is set.
enum class Family { All, Huawei, Zte };

// Identity answers that are one bare value; the +G forms are the V.250 names of the same items.
struct IdentityField {
    std::string_view name;
    // A pointer to member rather than a text, so one table serves all profiles and the value is
    // read from the profile in use.
    const char* Profile::*value;
};

constexpr std::array kIdentityFields{
    IdentityField{"+CGMI", &Profile::manufacturer}, IdentityField{"+GMI", &Profile::manufacturer},
    IdentityField{"+CGMM", &Profile::model},        IdentityField{"+GMM", &Profile::model},
    IdentityField{"+CGMR", &Profile::revision},     IdentityField{"+GMR", &Profile::revision},
    IdentityField{"+CGSN", &Profile::imei},         IdentityField{"+GSN", &Profile::imei},
    IdentityField{"+CIMI", &Profile::imsi},
};

// Settings that other dial-up tools send while starting a stick: accepted, and read back as a
// stick at power-on reports them.
struct FixedSettingEntry {
    std::string_view name;
    std::string_view readAnswer;
};

constexpr std::array kFixedSettings{
    FixedSettingEntry{"+CFUN", "+CFUN: 1"},
    FixedSettingEntry{"+CMEE", "+CMEE: 0"},
};

// Returns a pointer into the table itself, or nullptr if no name matches, so the table must
// outlive the result. The tables searched here all have static storage.
template <class Table>
auto FindIn(const Table& table, std::string_view name) -> decltype(&table[0]) {
    for (const auto& entry : table) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Covers the whole S-register family without a table row for each: "S0" and "S10" match, a bare
// "S" does not.
bool IsSRegister(std::string_view name) {
    return name.size() > 1 && name[0] == 'S' && name[1] >= '0' && name[1] <= '9';
}

}  // namespace

struct Responder::Entry {
    std::string_view name;
    Family family;
    Handler handler;
};

const Responder::Entry* Responder::Find(std::string_view name) {
    // Every command a stick of any of the three dialects knows; set-up commands that change nothing
    // modelled here ("ATQ0 V1 E1 S0=0 &C1 &D2" of dial-up tools) are accepted as they are.
    static const std::array kCommands{
        Entry{"Z", Family::All, &Responder::Reset},
        Entry{"&F", Family::All, &Responder::Reset},
        Entry{"E", Family::All, &Responder::Echo},
        Entry{"I", Family::All, &Responder::Identify},
        Entry{"Q", Family::All, &Responder::Accept},
        Entry{"V", Family::All, &Responder::Accept},
        Entry{"X", Family::All, &Responder::Accept},
        Entry{"L", Family::All, &Responder::Accept},
        Entry{"M", Family::All, &Responder::Accept},
        Entry{"H", Family::All, &Responder::Accept},
        Entry{"&C", Family::All, &Responder::Accept},
        Entry{"&D", Family::All, &Responder::Accept},
        Entry{"&W", Family::All, &Responder::Accept},
        Entry{"&S", Family::All, &Responder::Accept},
        Entry{"+GCAP", Family::All, &Responder::Capabilities},
        Entry{"+CSQ", Family::All, &Responder::SignalQuality},
        Entry{"+COPS", Family::All, &Responder::OperatorSelection},
        Entry{"+CGDCONT", Family::All, &Responder::PdpContexts},
        Entry{"+CREG", Family::All, &Responder::Registration},
        Entry{"+CGREG", Family::All, &Responder::Registration},
        Entry{"+CPIN", Family::All, &Responder::SimPin},
        Entry{"^CPIN", Family::Huawei, &Responder::HuaweiSimPin},
        Entry{"^HWVER", Family::Huawei, &Responder::HardwareVersion},
        Entry{"^SYSCFG", Family::Huawei, &Responder::SystemConfiguration},
        Entry{"+ZSNT", Family::Zte, &Responder::ZteNetworkPreference},
        Entry{"+ZPAS", Family::Zte, &Responder::ZteNetworkState},
        Entry{"+ZOPRT", Family::Zte, &Responder::ZteOperatingMode},
        Entry{"+ZPINPUK", Family::Zte, &Responder::ZtePinAttempts},
        Entry{"+CMGF", Family::All, &Responder::MessageFormat},
        Entry{"+CPMS", Family::All, &Responder::MessageStores},
        Entry{"+CMGL", Family::All, &Responder::ListMessages},
        Entry{"+CMGR", Family::All, &Responder::ReadMessage},
        Entry{"+CMGD", Family::All, &Responder::DeleteMessage},
        Entry{"+CMGS", Family::All, &Responder::SendMessage},
        Entry{"+CNMI", Family::All, &Responder::NewMessageIndications},
        Entry{"+CSCA", Family::All, &Responder::ServiceCentre},
        Entry{"+CSCS", Family::All, &Responder::CharacterSet},
        Entry{"+CUSD", Family::All, &Responder::Ussd},
    };
    // The identity values and the fixed settings are found through their own tables.
    static const Entry kRegister{"S", Family::All, &Responder::Accept};
    // This entry and the next have no name because they stand for many commands; their handlers
    // look the command's own name up again to find the row.
    static const Entry kIdentity{"", Family::All, &Responder::IdentityValue};
    static const Entry kFixed{"", Family::All, &Responder::FixedSetting};
    if (const Entry* entry = FindIn(kCommands, name)) {
        return entry;
    }
    if (IsSRegister(name)) {
        return &kRegister;
    }
    if (FindIn(kIdentityFields, name)) {
        return &kIdentity;
    }
    return FindIn(kFixedSettings, name) ? &kFixed : nullptr;
}

// The profile is kept by reference and must outlive the responder; the ones ProfileFor returns
// have static storage.
Responder::Responder(const Profile& profile, SimCard sim) : m_profile(profile) {
    m_state.contexts[1] = PdpContext{"IP", profile.apn};
    m_state.sim = std::move(sim);
}

std::optional<Reply> Responder::Answer(std::string_view line) {
    if (!HasAttentionPrefix(line)) {
        return std::nullopt;
    }
    Reply reply;
    // Preset so that both early exits, a line that cannot be split and a command that fails
    // without an extended error, leave with the plain error.
    reply.final = "ERROR";
    const auto commands = SplitCommandLine(line);
    if (!commands) {
        return reply;
    }
    // A failing command ends the line: what it and the rest would have done is not done, and the
    // whole line draws one error after the text of the commands before it.
    m_reply = &reply;
    for (const Command& command : *commands) {
        // m_failure outlives the call, so without this an extended error from an earlier line
        // would be reported for a later plain failure.
        m_failure = nullptr;
        if (!Execute(command, reply)) {
            if (m_failure != nullptr) {
                reply.final = m_failure;
            }
            return reply;
        }
    }
    // Reached when no command failed, which includes a line that splits into no commands.
    reply.final = "OK";
    return reply;
}

bool Responder::Execute(const Command& command, Reply& reply) {
    const Entry* entry = Find(command.name);
    // A command of the other maker's family fails exactly like an unknown one, before its handler
    // can touch the state.
    if (entry == nullptr || (entry->family == Family::Huawei && !m_profile.huaweiCommands) ||
        (entry->family == Family::Zte && !m_profile.zteCommands)) {
        return false;
    }
    // Taken before the handler runs, to be compared with the network that the changed state
    // yields.
    const Network before = NetworkOf(m_state);
    Lines lines;
    if (!(this->*entry->handler)(command, lines)) {
        return false;
    }
    // A command without text adds no entry, as an empty one would be framed as a block of its own.
    if (!lines.empty()) {
        reply.texts.push_back(std::move(lines));
    }
    // Accumulates over the line: once a command has moved the network, a later one that moves it
    // back does not clear the flag.
    reply.networkChanged = reply.networkChanged || before != NetworkOf(m_state);
    return true;
}

// Returns false so that a handler can end with "return FailWith(...)". Only the pointer is kept,
// so the text must last until Answer copies it into the reply; a string literal does.
bool Responder::FailWith(const char* result) {
    m_failure = result;
    return false;
}

bool Responder::Reset(const Command& command, Lines& /*lines*/) {
    // ATZ restores the stored profile, whose echo is on; radio preferences and contexts live in the
    // stick's non-volatile memory and survive it.
    if (command.form != Form::Action && !(command.form == Form::Set && command.args[0] == "0")) {
        return false;
    }
    m_state.echo = true;
    return true;
}

bool Responder::Echo(const Command& command, Lines& /*lines*/) {
    // A bare ATE counts as ATE0 and turns the echo off.
    if (command.form == Form::Action) {
        m_state.echo = false;
        return true;
    }
    if (command.form != Form::Set || (command.args[0] != "0" && command.args[0] != "1")) {
        return false;
    }
    m_state.echo = command.args[0] == "1";
    return true;
}

bool Responder::Identify(const Command& command, Lines& lines) {
    // ATI, ATI0 and ATI1 give the same text on these sticks.
    if (command.form != Form::Action && !(command.form == Form::Set && command.args[0].size() == 1 &&
                                          (command.args[0] == "0" || command.args[0] == "1"))) {
        return false;
    }
    // Uses the ATI variants of the texts, which can differ from the bare answers: the EC169
    // profile gives "Manufacturer: +GMI:HUAWEI INCORPORATED" here but "HUAWEI INCORPORATED" for
    // +CGMI.
    lines.push_back(std::string("Manufacturer: ") + m_profile.atiManufacturer);
    lines.push_back(std::string("Model: ") + m_profile.model);
    lines.push_back(std::string("Revision: ") + m_profile.atiRevision);
    lines.push_back(std::string("IMEI: ") + m_profile.imei);
    lines.emplace_back(m_profile.capabilities);
    return true;
}

// Any value passes unread and nothing is stored; the Read and Test forms fail.
bool Responder::Accept(const Command& command, Lines& /*lines*/) {
    return command.form == Form::Action || command.form == Form::Set;
}

bool Responder::IdentityValue(const Command& command, Lines& lines) {
    if (command.form == Form::Test) {
        return true;
    }
    if (command.form != Form::Action) {
        return false;
    }
    // The lookup cannot come back null, because Find picks this handler only for names in the same
    // table.
    lines.emplace_back(m_profile.*(FindIn(kIdentityFields, command.name)->value));
    return true;
}

bool Responder::Capabilities(const Command& command, Lines& lines) {
    if (command.form != Form::Action) {
        return command.form == Form::Test;
    }
    std::string_view capabilities = m_profile.capabilities;
    const std::string_view prefix = "+GCAP: ";
    // Ensures exactly one prefix: the E1552 text already starts with it, while the EC169 text gets
    // it here and becomes "+GCAP: +CIS707-A, +MS, +ES, +DS, +FCLASS".
    lines.push_back(capabilities.starts_with(prefix) ? std::string(capabilities)
                                                     : std::string(prefix) + std::string(capabilities));
    return true;
}

bool Responder::FixedSetting(const Command& command, Lines& lines) {
    switch (command.form) {
        case Form::Read:
            lines.emplace_back(FindIn(kFixedSettings, command.name)->readAnswer);
            return true;
        case Form::Set:
        case Form::Test:
            // The value is accepted but not kept: after +CMEE=1, +CMEE? still answers "+CMEE: 0".
            return true;
        case Form::Action:
            break;
    }
    return false;
}

bool Responder::HardwareVersion(const Command& command, Lines& lines) {
    if (command.form != Form::Action) {
        return command.form == Form::Test;
    }
    // The hardware text carries its own quotes, and the profile decides on the blank:
    // ^HWVER:"CD96TCPU" for the E1552, ^HWVER: "CD25TCPU" for the EC169.
    lines.push_back(std::string("^HWVER:") + m_profile.caretColon + m_profile.hardware);
    return true;
}

}  // namespace modemsim
