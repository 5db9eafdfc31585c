/*
 * Converts settings to INI text and back. ParseSettings walks the lines, remembers the current
 * section and hands each pair to ReadValue, which finds the key's reader in the Keys table or,
 * under UserNames, takes the key itself as a profile name. A bad value costs only its own key, but
 * a line of no known shape discards everything read. FormatSettings spells the key names out
 * separately, so a new setting needs both a row in Keys and a line there.
 */
#include "settings/SettingsFormat.h"

#include <array>
#include <charconv>
#include <functional>

#include "win32/Text.h"

namespace {

using tovisk::win32::FromUtf8;
using tovisk::win32::ToUtf8;

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kUserNames = "UserNames";
constexpr std::string_view kUsage = "Usage";

// Strips blanks and tabs only. The result is a view into the caller's text and lives no longer
// than that.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Profile and user names may hold anything a file name or a login can: the characters that would
// end or confuse a line (controls, '=', '%', and blanks or brackets at the edges) go as %XX.
bool NeedsEscape(unsigned char c, std::size_t at, std::size_t size) {
    // ParseSettings trims around the equals sign, so a blank at an edge would be lost, and a name
    // starting with ';' or '#' would make its line a comment. Inside a name these characters have
    // no such effect and stay as they are.
    const bool edge = at == 0 || at + 1 == size;
    return c < 0x20 || c == 0x7f || c == '%' || c == '=' ||
           (edge && (c == ' ' || c == '\t' || c == '[' || c == ';' || c == '#'));
}

// Works on UTF-8 bytes. Those from 0x80 up pass unchanged, so accented letters stay readable in
// the file. The name "a=b" becomes "a%3Db", and " x" becomes "%20x".
std::string Escape(const std::wstring& text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    const std::string utf8 = ToUtf8(text);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (NeedsEscape(c, i, utf8.size())) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Gathers all bytes before decoding, so that a character whose bytes were escaped one by one still
// comes out whole. On failure `out` is untouched.
bool Unescape(std::string_view text, std::wstring& out) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the percent sign: "a%41" passes, "a%4" does not.
        if (i + 2 >= text.size()) {
            return false;
        }
        // The conversion stops at the first character that is no hex digit, so "%4G" yields 4
        // without an error. Comparing `end` catches that.
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc{} || end != text.data() + i + 3) {
            return false;
        }
        bytes += static_cast<char>(value);
        i += 2;
    }
    out = FromUtf8(bytes);
    return true;
}

// The whole text must be the number: "30x", "+5" and an empty value are refused, and overflow
// comes back as an error. `out` changes only on success, which is how a rejected key keeps its
// default.
template <typename Number>
bool ReadNumber(std::string_view text, Number low, Number high, Number& out) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Only the exact lower-case words count, so "True" and "1" are rejected.
bool ReadBool(std::string_view text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    return false;
}

template <typename Enum, std::size_t N>
bool ReadWord(std::string_view text, const std::array<std::pair<std::string_view, Enum>, N>& words,
              Enum& out) {
    for (const auto& [word, value] : words) {
        if (text == word) {
            out = value;
            return true;
        }
    }
    return false;
}

// These words are the file's vocabulary for both reading and writing. Changing one makes files
// that hold the old word report it as rejected.
constexpr std::array<std::pair<std::string_view, UsagePeriodKind>, 3> kPeriodWords{{
    {"month", UsagePeriodKind::BillingDay},
    {"days", UsagePeriodKind::EveryNDays},
    {"prepaid", UsagePeriodKind::Prepaid},
}};
constexpr std::array<std::pair<std::string_view, LimitAction>, 2> kActionWords{{
    {"warn", LimitAction::Warn},
    {"disconnect", LimitAction::WarnAndDisconnect},
}};

template <typename Enum, std::size_t N>
std::string_view WordOf(Enum value, const std::array<std::pair<std::string_view, Enum>, N>& words) {
    for (const auto& [word, known] : words) {
        if (known == value) {
            return word;
        }
    }
    // A value without a word is written as the first one, so the output is still something
    // ReadWord accepts.
    return words[0].first;
}

// SettingsForm caps the operator's figure at the same number. Raise both together, or a correction
// the form accepts may be rejected at the next load.
constexpr long long kMaxCorrectionMb = 100'000'000;
// Seconds since 1970 up to the year 9999.
constexpr long long kMaxTime = 253'402'300'799;

// One known key: its section, its name, and how a value is read into the settings.
struct Key {
    // Section and name are compared exactly, including case.
    std::string_view section;
    std::string_view name;
    std::function<bool(std::string_view, ToviskSettings&)> read;
};

// Built on the first call and kept for the rest of the run. UserNames has no rows here, because
// its keys are the profiles themselves.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys{
        {kGeneral, "LastProfile",
         [](std::string_view v, ToviskSettings& s) { return Unescape(v, s.lastProfile); }},
        {kGeneral, "RememberPassword",
         [](std::string_view v, ToviskSettings& s) { return ReadBool(v, s.rememberPassword); }},
        {kGeneral, "ConnectAtStart",
         [](std::string_view v, ToviskSettings& s) { return ReadBool(v, s.connectAtStart); }},
        {kGeneral, "Reconnect",
         [](std::string_view v, ToviskSettings& s) { return ReadBool(v, s.reconnect); }},
        {kGeneral, "ReconnectTries",
         [](std::string_view v, ToviskSettings& s) {
             return ReadNumber(v, 0, kMaxReconnectTries, s.reconnectTries);
         }},
        {kUsage, "DataLimitMB",
         [](std::string_view v, ToviskSettings& s) {
             // The template deduces one type from both bounds and the field, so the lower bound
             // must be written in the field's own type, here unsigned.
             return ReadNumber(v, 0U, kMaxDataLimitMb, s.usage.dataLimitMb);
         }},
        {kUsage, "Period",
         [](std::string_view v, ToviskSettings& s) { return ReadWord(v, kPeriodWords, s.usage.period); }},
        {kUsage, "BillingDay",
         [](std::string_view v, ToviskSettings& s) { return ReadNumber(v, 1, 31, s.usage.billingDay); }},
        {kUsage, "PeriodDays",
         [](std::string_view v, ToviskSettings& s) {
             return ReadNumber(v, 1, kMaxPeriodDays, s.usage.periodDays);
         }},
        {kUsage, "PeriodStart",
         [](std::string_view v, ToviskSettings& s) {
             return ReadNumber(v, 0LL, kMaxTime, s.usage.periodStart);
         }},
        {kUsage, "CorrectionMB",
         [](std::string_view v, ToviskSettings& s) {
             return ReadNumber(v, -kMaxCorrectionMb, kMaxCorrectionMb, s.usage.correctionMb);
         }},
        {kUsage, "CorrectionPeriodStart",
         [](std::string_view v, ToviskSettings& s) {
             return ReadNumber(v, 0LL, kMaxTime, s.usage.correctionPeriodStart);
         }},
        {kUsage, "TimeLimitHours",
         [](std::string_view v, ToviskSettings& s) {
             return ReadNumber(v, 0U, kMaxTimeLimitHours, s.usage.timeLimitHours);
         }},
        {kUsage, "AtLimit",
         [](std::string_view v, ToviskSettings& s) { return ReadWord(v, kActionWords, s.usage.action); }},
    };
    return keys;
}

void ReadValue(std::string_view section, std::string_view key, std::string_view value, SettingsParse& parse) {
    bool read = true;
    if (section == kUserNames) {
        std::wstring profile;
        std::wstring user;
        read = Unescape(key, profile) && Unescape(value, user);
        if (read) {
            // A later line for the same profile replaces the earlier one.
            parse.settings.userNames[profile] = user;
        }
    } else {
        for (const Key& known : Keys()) {
            if (known.section == section && known.name == key) {
                read = known.read(value, parse.settings);
            }
        }
    }
    // Keys this version does not know are left alone: a newer version may have written them.
    if (!read) {
        // The text is reported as the file spells it, with any %XX left in place.
        parse.rejected.push_back(FromUtf8(key) + L"=" + FromUtf8(value));
    }
}

}  // namespace

SettingsParse ParseSettings(std::string_view text) {
    SettingsParse parse;
    // A byte order mark left in place would hide the '[' of the first section line and make the
    // whole file garbled.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::string_view section;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read, and the text is then used up, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        line = Trim(line);
        // Comments count only at the start of a line: in "a=b ; c" the value is "b ; c".
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        const auto equals = line.find('=');
        // Tested before the equals sign, so "[a=b]" is a section. A pair needs a key and a section
        // before it, so "=x" is garbled.
        if (line.front() == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
        } else if (equals != std::string_view::npos && equals > 0 && !section.empty()) {
            // The first equals sign splits the line, and later ones belong to the value.
            ReadValue(section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), parse);
        } else {
            // A fresh result, so the values read from earlier lines are dropped too.
            return SettingsParse{true, number, {}, {}};
        }
    }
    return parse;
}

std::string FormatSettings(const ToviskSettings& settings) {
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    const UsageSettings& usage = settings.usage;
    std::string text = "[General]\n";
    text += "LastProfile=" + Escape(settings.lastProfile) + "\n";
    text += std::string("RememberPassword=") + flag(settings.rememberPassword) + "\n";
    text += std::string("ConnectAtStart=") + flag(settings.connectAtStart) + "\n";
    text += std::string("Reconnect=") + flag(settings.reconnect) + "\n";
    text += "ReconnectTries=" + std::to_string(settings.reconnectTries) + "\n";
    text += "\n[UserNames]\n";
    for (const auto& [profile, user] : settings.userNames) {
        // Both halves are escaped, so the only bare equals sign is the separator: profile "a=b"
        // with user "joe" gives "a%3Db=joe".
        text += Escape(profile) + "=" + Escape(user) + "\n";
    }
    text += "\n[Usage]\n";
    text += "DataLimitMB=" + std::to_string(usage.dataLimitMb) + "\n";
    text += "Period=" + std::string(WordOf(usage.period, kPeriodWords)) + "\n";
    text += "BillingDay=" + std::to_string(usage.billingDay) + "\n";
    text += "PeriodDays=" + std::to_string(usage.periodDays) + "\n";
    text += "PeriodStart=" + std::to_string(usage.periodStart) + "\n";
    text += "CorrectionMB=" + std::to_string(usage.correctionMb) + "\n";
    text += "CorrectionPeriodStart=" + std::to_string(usage.correctionPeriodStart) + "\n";
    text += "TimeLimitHours=" + std::to_string(usage.timeLimitHours) + "\n";
    text += "AtLimit=" + std::string(WordOf(usage.action, kActionWords)) + "\n";
    return text;
}
