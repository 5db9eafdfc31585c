// The radio and operator commands: +CSQ, +COPS, +CREG, +CGREG, Huawei's ^SYSCFG and ZTE's +ZSNT,
// +ZPAS, +ZOPRT. A stick whose SIM is still locked measures the signal but registers nowhere.
#include <string>

#include "modemsim/Responder.h"
#include "modemsim/Text.h"

namespace modemsim {

namespace {

// Band masks of ^SYSCFG: 40000000 keeps the current bands, and no stick knows bits above 3FFFFFFF.
constexpr unsigned long kBandsUnchanged = 0x40000000;
constexpr unsigned long kAllBands = 0x3FFFFFFF;

// The parameter at `index` as a number within [low, high]; nullopt when missing or out of range.
std::optional<int> NumberIn(const Command& command, std::size_t index, int low, int high) {
    if (index >= command.args.size()) {
        return std::nullopt;
    }
    const auto value = ParseNumber(command.args[index]);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// The band parameter of ^SYSCFG=, or 0 when it is no band mask a stick takes.
unsigned long BandMask(const Command& command) {
    const auto band = command.args.size() > 2 ? ParseNumber(command.args[2], 16) : std::nullopt;
    const long long value = band.value_or(0);
    if (value == static_cast<long long>(kBandsUnchanged) || value <= static_cast<long long>(kAllBands)) {
        return static_cast<unsigned long>(value);
    }
    return 0;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

bool Responder::SignalQuality(const Command& command, Lines& lines) {
    if (command.form == Form::Test) {
        lines.emplace_back("+CSQ: (0-31,99),(0-7,99)");
        return true;
    }
    if (command.form != Form::Action) {
        return false;
    }
    lines.push_back("+CSQ: " + std::to_string(m_state.rssi) + ",99");
    return true;
}

bool Responder::OperatorSelection(const Command& command, Lines& lines) {
    const Operator& network = m_profile.network;
    const bool registered = NetworkOf(m_state) != Network::None;
    // Access technology 0 is GSM, 2 UTRAN; the CDMA firmware leaves the field out.
    const std::string technology =
        m_profile.accessTechnology ? (OnTwoG(m_state) ? ",0" : ",2") : std::string();
    switch (command.form) {
        case Form::Read: {
            // Without an operator the answer is the selection mode alone.
            if (m_state.operatorMode == 2 || !registered) {
                lines.push_back("+COPS: " + std::to_string(m_state.operatorMode));
                return true;
            }
            const char* names[] = {network.longName, network.shortName, network.numeric};
            lines.push_back("+COPS: " + std::to_string(m_state.operatorMode) + "," +
                            std::to_string(m_state.operatorFormat) + "," +
                            Quoted(names[m_state.operatorFormat]) + technology);
            return true;
        }
        case Form::Test: {
            // The networks found: with a locked SIM, none.
            const std::string found = registered ? "(2," + Quoted(network.longName) + "," +
                                                       Quoted(network.shortName) + "," +
                                                       Quoted(network.numeric) + technology + ")"
                                                 : std::string();
            lines.push_back("+COPS: " + found + ",,(0,1,2,3,4),(0,1,2)");
            return true;
        }
        case Form::Set:
            break;
        case Form::Action:
            return false;
    }
    const auto mode = NumberIn(command, 0, 0, 4);
    const auto format = command.args.size() > 1 ? NumberIn(command, 1, 0, 2) : m_state.operatorFormat;
    if (!mode || !format) {
        return false;
    }
    if (*mode == 1 || *mode == 4) {
        // Manual selection finds only the one network this stick can see, and only with a SIM.
        if (command.args.size() < 3 || !registered) {
            return false;
        }
        const auto name = Unquote(command.args[2]);
        if (!name || (*name != network.longName && *name != network.shortName && *name != network.numeric)) {
            return false;
        }
    }
    if (*mode != 3) {
        m_state.operatorMode = *mode == 4 ? 1 : *mode;
    }
    m_state.operatorFormat = *format;
    return true;
}

bool Responder::SystemConfiguration(const Command& command, Lines& lines) {
    SystemConfig& config = m_state.systemConfig;
    switch (command.form) {
        case Form::Read:
            lines.push_back("^SYSCFG:" + std::string(m_profile.caretColon) + std::to_string(config.mode) +
                            "," + std::to_string(config.acquisitionOrder) + "," + Hex(config.band) + "," +
                            std::to_string(config.roaming) + "," + std::to_string(config.serviceDomain));
            return true;
        case Form::Test:
            lines.push_back("^SYSCFG:" + std::string(m_profile.caretColon) +
                            "(2,13,14,16),(0-3),((400380,\"GSM900/GSM1800/WCDMA2100\"),"
                            "(280000,\"GSM850/GSM1900\"),(3fffffff,\"All Bands\")),(0-2),(0-4)");
            return true;
        case Form::Set:
            break;
        case Form::Action:
            return false;
    }
    // Mode 16, order 3, bands 40000000, roaming 2 and domain 4 each mean "keep what is set".
    const auto mode = NumberIn(command, 0, 2, 16);
    const auto order = NumberIn(command, 1, 0, 3);
    const auto roaming = NumberIn(command, 3, 0, 2);
    const auto domain = NumberIn(command, 4, 0, 4);
    const unsigned long band = BandMask(command);
    const bool knownMode = mode && (*mode == 2 || *mode == 13 || *mode == 14 || *mode == 16);
    if (command.args.size() != 5 || !knownMode || !order || band == 0 || !roaming || !domain) {
        return false;
    }
    if (*mode != 16) {
        config.mode = *mode;
    }
    if (*order != 3) {
        config.acquisitionOrder = *order;
    }
    if (band != kBandsUnchanged) {
        config.band = band;
    }
    if (*roaming != 2) {
        config.roaming = *roaming;
    }
    if (*domain != 4) {
        config.serviceDomain = *domain;
    }
    return true;
}

bool Responder::ZteNetworkPreference(const Command& command, Lines& lines) {
    ZteNetworkSelection& selection = m_state.zteSelection;
    switch (command.form) {
        case Form::Read:
            lines.push_back("+ZSNT: " + std::to_string(selection.mode) + "," +
                            std::to_string(selection.selection) + "," + std::to_string(selection.preference));
            return true;
        case Form::Test:
            lines.emplace_back("+ZSNT: (0-2),(0-1),(0-2)");
            return true;
        case Form::Set:
            break;
        case Form::Action:
            return false;
    }
    const auto mode = NumberIn(command, 0, 0, 2);
    const auto manual = NumberIn(command, 1, 0, 1);
    const auto preference = NumberIn(command, 2, 0, 2);
    if (command.args.size() != 3 || !mode || !manual || !preference) {
        return false;
    }
    selection = ZteNetworkSelection{*mode, *manual, *preference};
    return true;
}

bool Responder::ZteNetworkState(const Command& command, Lines& lines) {
    if (command.form != Form::Read) {
        return command.form == Form::Test;
    }
    // Camped without a SIM, the stick may place emergency calls only.
    const char* domain = NetworkOf(m_state) == Network::None ? "CS_ONLY" : "CS_PS";
    lines.push_back("+ZPAS: " + Quoted(ZteBearer(m_state)) + "," + Quoted(domain));
    return true;
}

bool Responder::Registration(const Command& command, Lines& lines) {
    switch (command.form) {
        case Form::Read:
            // Status 1 is registered at home, 0 not registered and not searching.
            lines.push_back(command.name + ": 0," + (NetworkOf(m_state) != Network::None ? "1" : "0"));
            return true;
        case Form::Set:
        case Form::Test:
            return true;
        case Form::Action:
            break;
    }
    return false;
}

bool Responder::ZteOperatingMode(const Command& command, Lines& lines) {
    switch (command.form) {
        case Form::Read:
            lines.push_back("+ZOPRT: " + std::to_string(m_state.zteOperatingMode));
            return true;
        case Form::Test:
            lines.emplace_back("+ZOPRT: (0-6)");
            return true;
        case Form::Set:
            break;
        case Form::Action:
            return false;
    }
    const auto mode = NumberIn(command, 0, 0, 6);
    if (command.args.size() != 1 || !mode) {
        return false;
    }
    m_state.zteOperatingMode = *mode;
    return true;
}

}  // namespace modemsim
