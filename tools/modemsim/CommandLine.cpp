/*
 * Splits an AT command line into commands with a name, a form and arguments. SplitCommandLine
 * checks the prefix, then hands the line to ReadExtended or ReadBasic, which share `pos` and move
 * it past what they read. One malformed command rejects the whole line, so a caller never gets a
 * partial list. Arguments stay text with their quotes on; Unquote and ParseNumber turn a single
 * one into a value.
 */
#include "modemsim/CommandLine.h"

#include <cctype>
#include <charconv>

namespace modemsim {

namespace {

bool IsExtendedPrefix(char c) {
    // '+' is the standard set; Huawei adds '^', ZTE and Qualcomm firmware '$' and '%'.
    return c == '+' || c == '^' || c == '$' || c == '%';
}

// The cast matters: the character functions are undefined for negative values, which a plain char
// can hold.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Splits the parameters of a set command at the commas that stand outside double quotes.
std::optional<std::vector<std::string>> SplitParameters(std::string_view text) {
    std::vector<std::string> args;
    std::size_t start = 0;
    bool quoted = false;
    // Runs one step past the end so that the last parameter is stored too. Empty ones are kept:
    // `1,,"a,b"` gives three, and empty text gives a single empty one.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') {
            quoted = !quoted;
        } else if (i == text.size() || (text[i] == ',' && !quoted)) {
            args.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    // An odd number of quotes leaves the last one open.
    if (quoted) {
        return std::nullopt;
    }
    return args;
}

// Reads one extended command starting at its prefix; `pos` ends after it (before any ';').
std::optional<Command> ReadExtended(std::string_view line, std::size_t& pos) {
    Command command;
    std::size_t end = pos + 1;
    while (end < line.size() && IsNameChar(line[end])) {
        ++end;
    }
    if (end == pos + 1) {
        return std::nullopt;
    }
    // The prefix is part of the name: "+csq" becomes "+CSQ".
    command.name = Upper(line.substr(pos, end - pos));
    pos = end;
    // Must come before the test for a plain '=', which would take "=?" as a set command with the
    // parameter "?".
    if (line.substr(pos, 2) == "=?") {
        command.form = Form::Test;
        pos += 2;
    } else if (pos < line.size() && line[pos] == '?') {
        command.form = Form::Read;
        ++pos;
    } else if (pos < line.size() && line[pos] == '=') {
        // Parameters run to the next ';' outside quotes, or to the end of the line.
        std::size_t stop = ++pos;
        bool quoted = false;
        while (stop < line.size() && (quoted || line[stop] != ';')) {
            // Flips at each quote, so in `+X="a;b";+Y?` the first ';' belongs to the parameter and
            // the second ends the command.
            quoted = quoted != (line[stop] == '"');
            ++stop;
        }
        auto args = SplitParameters(line.substr(pos, stop - pos));
        if (!args) {
            return std::nullopt;
        }
        command.form = Form::Set;
        command.args = std::move(*args);
        pos = stop;
    }
    return command;
}

// Reads one basic command ("Z", "E0", "&C1", "S0=0", "S7?"); `pos` ends after it.
std::optional<Command> ReadBasic(std::string_view line, std::size_t& pos) {
    Command command;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line[pos])));
    if (first == '&') {
        if (pos + 1 >= line.size() || !std::isalpha(static_cast<unsigned char>(line[pos + 1]))) {
            return std::nullopt;
        }
        command.name = Upper(line.substr(pos, 2));
        pos += 2;
    } else if (std::isalpha(static_cast<unsigned char>(first))) {
        command.name = std::string(1, first);
        ++pos;
    } else {
        return std::nullopt;
    }
    // Returns `from` itself when no digit stands there, which callers use to detect a missing
    // number.
    auto digitsEnd = [&](std::size_t from) {
        while (from < line.size() && std::isdigit(static_cast<unsigned char>(line[from]))) {
            ++from;
        }
        return from;
    };
    // The register number joins the name: "S0=0" becomes "S0" with the argument "0", and "S7?"
    // reads "S7". A bare "S" or "S0" is refused.
    if (command.name == "S") {
        const std::size_t end = digitsEnd(pos);
        if (end == pos) {
            return std::nullopt;
        }
        command.name += line.substr(pos, end - pos);
        pos = end;
        if (pos < line.size() && line[pos] == '?') {
            command.form = Form::Read;
            ++pos;
            return command;
        }
        if (pos >= line.size() || line[pos] != '=') {
            return std::nullopt;
        }
        ++pos;
    }
    // Digits right after the name are its one argument, and the next letter starts a new command:
    // "E0V1" gives "E" with "0" and "V" with "1".
    const std::size_t end = digitsEnd(pos);
    if (end > pos) {
        command.form = Form::Set;
        command.args.emplace_back(line.substr(pos, end - pos));
        pos = end;
    } else if (command.name.front() == 'S') {
        // A register was given '=' but no digits after it, as in "S0=".
        return std::nullopt;
    } else if (pos < line.size() && line[pos] == '?') {
        command.form = Form::Read;
        ++pos;
    }
    return command;
}

}  // namespace

bool HasAttentionPrefix(std::string_view line) {
    return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') && (line[1] == 'T' || line[1] == 't');
}

// A bare "AT" is valid and gives an empty list, which is different from nullopt for a malformed
// line.
std::optional<std::vector<Command>> SplitCommandLine(std::string_view line) {
    if (!HasAttentionPrefix(line)) {
        return std::nullopt;
    }
    std::vector<Command> commands;
    std::size_t pos = 2;
    while (pos < line.size()) {
        if (line[pos] == ' ' || line[pos] == ';') {
            ++pos;
            continue;
        }
        const bool extended = IsExtendedPrefix(line[pos]);
        auto command = extended ? ReadExtended(line, pos) : ReadBasic(line, pos);
        if (!command) {
            return std::nullopt;
        }
        commands.push_back(std::move(*command));
        // An extended command ends at ';' or at the end of the line; anything else glued to it
        // ("AT+CSQ+COPS?") is a syntax error on real firmware too.
        if (extended) {
            // Spaces do not separate extended commands: "AT+CSQ E0" is refused, "AT+CSQ ;E0" is
            // accepted.
            while (pos < line.size() && line[pos] == ' ') {
                ++pos;
            }
            if (pos < line.size() && line[pos] != ';') {
                return std::nullopt;
            }
        }
    }
    return commands;
}

// The length check stops a lone quote from serving as both the opening and the closing one; `""`
// gives an empty string.
std::optional<std::string> Unquote(std::string_view parameter) {
    if (parameter.size() < 2 || parameter.front() != '"' || parameter.back() != '"') {
        return std::nullopt;
    }
    return std::string(parameter.substr(1, parameter.size() - 2));
}

// The whole text must be a number: "12a", " 5", "+5", negative and overflowing values all give
// nullopt. In base 16 "1F" is 31, and a "0x" prefix is refused.
std::optional<long long> ParseNumber(std::string_view parameter, int base) {
    long long value = 0;
    const char* begin = parameter.data();
    const char* end = begin + parameter.size();
    const auto [stop, error] = std::from_chars(begin, end, value, base);
    if (parameter.empty() || error != std::errc() || stop != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace modemsim
