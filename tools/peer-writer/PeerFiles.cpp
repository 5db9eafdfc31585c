#include "PeerFiles.h"

namespace tovisk::peerwriter {
namespace {

// The modem port's speed; USB sticks ignore it, but pppd wants one.
constexpr std::string_view kSpeed = "460800";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The comment before a profile's secrets line, which tells whose line it is.
std::string SecretsMark(std::string_view name) {
    return "# tovisk profile " + std::string(name);
}

}  // namespace

std::string PeerFileText(const Profile& profile) {
    std::string text = std::string(kWrittenMark) + "\n";
    text += profile.device + "\n";
    text += std::string(kSpeed) + "\n";
    text += "modem crtscts lock\n";
    // Debian's /etc/ppp/options asks for auth; the operator never authenticates itself.
    text += "noauth\n";
    text += "defaultroute replacedefaultroute usepeerdns noipdefault\n";
    // The window hands the typed password to pppd through a pipe, never a file.
    text += "plugin passwordfd.so\n";
    if (!profile.user.empty()) {
        text += "user " + Quoted(profile.user) + "\n";
    }
    if (profile.hasPassword) {
        // The secrets lines name this profile as the remote side, so that two plans with the same
        // user name keep their own passwords.
        text += "remotename " + profile.name + "\n";
    }
    text += "connect " + Quoted("/usr/sbin/chat -v -s -f /etc/chatscripts/" + profile.name) + "\n";
    return text;
}

std::string ChatScriptText(const Profile& profile) {
    std::string text = std::string(kWrittenMark) + "\n";
    for (const char* abort : {"BUSY", "VOICE", "'NO CARRIER'", "'NO DIALTONE'", "'NO DIAL TONE'",
                              "'NO ANSWER'", "DELAYED", "ERROR", "'+CGATT: 0'"}) {
        text += std::string("ABORT ") + abort + "\n";
    }
    text += "'' AT\n";
    text += "TIMEOUT 12\n";
    text += "OK ATH\n";
    text += "OK ATE1\n";
    // Single quotes keep the double quotes the command needs; the APN has neither.
    text += "OK 'AT+CGDCONT=1,\"IP\",\"" + profile.apn + "\"'\n";
    text += "OK ATD*99#\n";
    text += "TIMEOUT 22\n";
    text += "CONNECT ''\n";
    return text;
}

namespace {

// The text between `opening` and the next `closing` on the line that begins with `opening`.
std::optional<std::string> Field(std::string_view text, std::string_view opening, std::string_view closing) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with(opening)) {
            const std::string_view rest = line.substr(opening.size());
            const std::size_t stop = rest.find(closing);
            if (stop != std::string_view::npos) {
                return std::string(rest.substr(0, stop));
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Profile> ReadWrittenProfile(std::string_view peerText, std::string_view chatText) {
    if (!IsWrittenByAssistant(peerText) || !IsWrittenByAssistant(chatText)) {
        return std::nullopt;
    }
    Profile profile;
    // The device is the line after the mark.
    peerText.remove_prefix(kWrittenMark.size() + 1);
    profile.device = std::string(peerText.substr(0, peerText.find('\n')));
    profile.user = Field(peerText, "user \"", "\"").value_or("");
    profile.apn = Field(chatText, "OK 'AT+CGDCONT=1,\"IP\",\"", "\"").value_or("");
    return profile;
}

bool IsWrittenByAssistant(std::string_view text) {
    return text.starts_with(kWrittenMark) && text.size() > kWrittenMark.size() &&
           text[kWrittenMark.size()] == '\n';
}

std::string SecretsText(std::string_view existing, std::string_view name, const Profile* profile) {
    const std::string mark = SecretsMark(name);
    std::string text;
    bool skipNext = false;
    while (!existing.empty()) {
        const std::size_t end = existing.find('\n');
        const std::string_view line = existing.substr(0, end);
        existing.remove_prefix(end == std::string_view::npos ? existing.size() : end + 1);
        if (skipNext) {
            skipNext = false;
            continue;
        }
        if (line == mark) {
            skipNext = true;
            continue;
        }
        text.append(line);
        text.push_back('\n');
    }
    if (profile != nullptr && profile->hasPassword) {
        text += mark + "\n";
        text += Quoted(profile->user) + " " + Quoted(profile->name) + " " + Quoted(profile->password) + "\n";
    }
    return text;
}

}  // namespace tovisk::peerwriter
