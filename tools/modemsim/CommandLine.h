// Cutting one received command line ("ATE0 +CMEE=1", "AT+CPIN?;+CSQ", "AT^SYSCFG=2,2,3FFFFFFF,2,4")
// into the single commands it carries, the way a stick's command interpreter does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

enum class Form { Action, Read, Test, Set };

struct Command {
    std::string name;  // upper case: "Z", "E", "&C", "S0", "+CSQ", "^SYSCFG"
    Form form = Form::Action;
    std::vector<std::string> args;  // Set only: the parameters, blanks outside quotes trimmed
};

// True when the line starts with the attention prefix, in any letter case.
bool HasAttentionPrefix(std::string_view line);

// The commands of a line that starts with "AT"; nullopt when the line breaks the command syntax,
// which a stick answers with ERROR. A bare "AT" gives no commands.
std::optional<std::vector<Command>> SplitCommandLine(std::string_view line);

// The text of a parameter without its double quotes; nullopt when it is not a quoted string.
std::optional<std::string> Unquote(std::string_view parameter);

// A parameter as a decimal (or, with base 16, hexadecimal) number; nullopt when it is not one.
std::optional<long long> ParseNumber(std::string_view parameter, int base = 10);

}  // namespace modemsim
