#include "serial/UnansweredCommand.h"

#include "modem/AtLine.h"
#include "win32/text.h"

namespace {

constexpr std::string_view kRegistration = "AT+COPS=";
// Commands whose argument is a secret: the SIM PIN (or the PUK and a new PIN).
constexpr std::string_view kSecretCommands[] = {"AT+CPIN="};
constexpr std::string_view kMask = "****";

// Firmware takes commands in either case, so "at+cpin=" carries a PIN as well.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view WithoutLineEnd(std::string_view command) {
    while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) {
        command.remove_suffix(1);
    }
    return command;
}

// The command as it may be shown: a secret is replaced, whatever its length, by a fixed mask.
std::string Shown(std::string_view command) {
    for (const std::string_view secret : kSecretCommands) {
        if (StartsWithIgnoreCase(command, secret)) {
            return std::string(command.substr(0, secret.size())) + std::string(kMask);
        }
    }
    return std::string(command);
}

}  // namespace

DWORD AnswerWaitFor(std::string_view command, const AnswerWaits& waits) {
    return StartsWithIgnoreCase(command, kRegistration) ? waits.registrationMs : waits.otherMs;
}

std::wstring NoAnswerWarning(std::string_view command) {
    return L"Warning : No answer from the modem to " +
           tovisk::platform::FromUtf8(Shown(WithoutLineEnd(command))) + L"\n";
}
