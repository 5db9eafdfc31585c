// +CGDCONT: the packet contexts, whose first one carries the access point name that dialing uses.
#include <string>

#include "modemsim/Responder.h"

namespace modemsim {

namespace {

// The Test form advertises this bound and the Set form checks against it, so the offered range and
// the accepted one stay the same.
constexpr int kMaxContext = 16;

bool KnownPdpType(std::string_view type) {
    return type == "IP" || type == "PPP" || type == "IPV6";
}

}  // namespace

bool Responder::PdpContexts(const Command& command, Lines& lines) {
    switch (command.form) {
        case Form::Read:
            for (const auto& [id, context] : m_state.contexts) {
                // The address field brings its own quotes from the profile, while type and name
                // get theirs here. At power-on the E1552 profile gives +CGDCONT:
                // 1,"IP","internet","",0,0.
                lines.push_back("+CGDCONT: " + std::to_string(id) + ",\"" + context.type + "\",\"" +
                                context.apn + "\"," + m_profile.pdpAddress + ",0,0");
            }
            return true;
        case Form::Test:
            for (const char* type : {"IP", "PPP", "IPV6"}) {
                lines.push_back("+CGDCONT: (1-" + std::to_string(kMaxContext) + "),\"" + type +
                                "\",,,(0-2),(0-3)");
            }
            return true;
        case Form::Set:
            break;
        case Form::Action:
            return false;
    }
    const auto id = ParseNumber(command.args[0]);
    if (!id || *id < 1 || *id > kMaxContext) {
        return false;
    }
    // A context number alone deletes that context.
    if (command.args.size() == 1) {
        m_state.contexts.erase(static_cast<int>(*id));
        return true;
    }
    const auto type = Unquote(command.args[1]);
    // A missing or empty third argument stands for an empty access point name, while one that
    // Unquote rejects fails the command below. Arguments after the third are ignored.
    const auto apn = command.args.size() > 2 && !command.args[2].empty() ? Unquote(command.args[2])
                                                                         : std::optional<std::string>("");
    if (!type || !KnownPdpType(*type) || !apn) {
        return false;
    }
    // Replaces the whole context, so a Set without a name also drops the name stored before.
    m_state.contexts[static_cast<int>(*id)] = PdpContext{*type, *apn};
    return true;
}

}  // namespace modemsim
