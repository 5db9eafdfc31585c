#include "atlines/SimLines.h"

#include <vector>

#include "atlines/AtLine.h"

namespace {

constexpr std::string_view kStatePrefix = "+CPIN:";
// A SIM allows 3 PINs and 10 PUKs; a longer run of digits is no count.
constexpr std::size_t kMaxCountDigits = 3;
constexpr std::size_t kMinPinLength = 4;
constexpr std::size_t kMaxPinLength = 8;

struct StateName {
    std::string_view name;
    SimState state;
};

constexpr StateName kStates[] = {
    {"READY", SimState::Ready},
    {"SIM PIN", SimState::Pin},
    {"SIM PUK", SimState::Puk},
};

std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
        fields.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    fields.push_back(text);
    return fields;
}

// A count as the stick writes it, blanks around it allowed; -1 for anything else.
LONG Count(std::string_view field) {
    field = TrimBlanks(field);
    if (field.empty() || field.size() > kMaxCountDigits) {
        return -1;
    }
    LONG count = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return -1;
        }
        count = count * 10 + (c - '0');
    }
    return count;
}

SimState StateOf(std::string_view value) {
    value = TrimBlanks(value);
    for (const StateName& known : kStates) {
        if (value == known.name) {
            return known.state;
        }
    }
    return SimState::Other;
}

}  // namespace

std::optional<SimLine> ReadSimLine(std::string_view line, const PinAttemptsDialect& dialect) {
    line = TrimBlanks(line);
    if (line.starts_with(kStatePrefix)) {
        return SimLine{StateOf(line.substr(kStatePrefix.size())), -1};
    }
    if (!dialect.prefix.empty() && line.starts_with(dialect.prefix)) {
        return SimLine{std::nullopt, dialect.read(line.substr(dialect.prefix.size()))};
    }
    return std::nullopt;
}

LONG HuaweiPinAttempts(std::string_view fields) {
    const std::vector<std::string_view> values = Fields(fields);
    // The code and the four counts at least; firmware that drops the empty <times> with its comma
    // still keeps the counts last.
    constexpr std::size_t kFewest = 5;
    return values.size() < kFewest ? -1 : Count(values[values.size() - 3]);
}

LONG ZtePinAttempts(std::string_view fields) {
    const std::vector<std::string_view> values = Fields(fields);
    return values.size() < 2 ? -1 : Count(values[0]);
}

bool IsValidPin(std::wstring_view pin) {
    if (pin.size() < kMinPinLength || pin.size() > kMaxPinLength) {
        return false;
    }
    for (const wchar_t c : pin) {
        if (c < L'0' || c > L'9') {
            return false;
        }
    }
    return true;
}
