/*
 * Reads facts out of /proc texts by cutting them into pieces with Split and turning digits into
 * numbers with ParseNumber. The command-line readers compare neighbouring words, the status and
 * boot-time readers pick a line by its prefix, and the stat readers share FieldsAfterName. The
 * pieces are views into the caller's text, so they must not outlive it; what the public functions
 * return is independent of it.
 */
#include "ras/EarlierPppd.h"

#include <charconv>
#include <vector>

namespace tovisk::ras {

namespace {

// Empty pieces are dropped, so a run of separators counts as one: "a  b" split at blanks gives "a"
// and "b".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        if (end != 0) {
            parts.push_back(text.substr(0, end));
        }
        // Must come before the removal below: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would not end.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return parts;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first non-digit, so the end is compared too: "12x" is
    // refused rather than read as 12.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The fields of /proc/PID/stat after the command name, the first being the state (field 3).
std::vector<std::string_view> FieldsAfterName(std::string_view stat) {
    // The last parenthesis, because the name may hold some itself: "7 (a) b) S 1" gives the fields
    // "S" and "1".
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos) {
        return {};
    }
    std::vector<std::string_view> fields;
    for (std::string_view part : Split(stat.substr(close + 1), ' ')) {
        if (part != "\n") {
            fields.push_back(part.substr(0, part.find('\n')));
        }
    }
    return fields;
}

}  // namespace

bool HasMark(std::string_view commandLine, std::string_view mark) {
    const std::vector<std::string_view> words = Split(commandLine, '\0');
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "ipparam" && words[i + 1] == mark) {
            return true;
        }
    }
    return false;
}

std::string EntryOf(std::string_view commandLine) {
    const std::vector<std::string_view> words = Split(commandLine, '\0');
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "call") {
            return std::string(words[i + 1]);
        }
        if (words[i] == "file") {
            const std::string_view path = words[i + 1];
            // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is taken as
            // the name.
            return std::string(path.substr(path.rfind('/') + 1));
        }
    }
    return {};
}

std::optional<std::uint32_t> RealUserId(std::string_view status) {
    for (std::string_view line : Split(status, '\n')) {
        if (line.starts_with("Uid:")) {
            const std::string_view values = line.substr(4);
            const std::size_t first = values.find_first_not_of(" \t");
            if (first == std::string_view::npos) {
                return std::nullopt;
            }
            const std::string_view rest = values.substr(first);
            // The line holds several ids separated by tabs, the real one first; only that one is
            // parsed.
            return ParseNumber<std::uint32_t>(rest.substr(0, rest.find_first_of(" \t")));
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> StartTicks(std::string_view stat) {
    // Field 22 is the 20th after the name.
    constexpr std::size_t kStartField = 19;
    const std::vector<std::string_view> fields = FieldsAfterName(stat);
    return fields.size() > kStartField ? ParseNumber<std::uint64_t>(fields[kStartField]) : std::nullopt;
}

char ProcessState(std::string_view stat) {
    const std::vector<std::string_view> fields = FieldsAfterName(stat);
    return fields.empty() || fields[0].size() != 1 ? '\0' : fields[0][0];
}

std::optional<std::uint64_t> BootTime(std::string_view procStat) {
    for (std::string_view line : Split(procStat, '\n')) {
        if (line.starts_with("btime ")) {
            return ParseNumber<std::uint64_t>(line.substr(6));
        }
    }
    return std::nullopt;
}

}  // namespace tovisk::ras
