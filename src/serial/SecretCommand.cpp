#include "serial/SecretCommand.h"

#include <cstring>

#include "atlines/AtLine.h"

namespace {

// The SIM PIN (or the PUK and a new PIN).
constexpr std::string_view kSecretCommands[] = {"AT+CPIN="};
constexpr std::string_view kMask = "****";

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view SecretName(std::string_view command) {
    for (const std::string_view secret : kSecretCommands) {
        if (StartsWithIgnoreCase(command, secret)) {
            return command.substr(0, secret.size());
        }
    }
    return {};
}

}  // namespace

bool CarriesSecret(std::string_view command) {
    return !SecretName(command).empty();
}

void MaskSecret(std::string& command) {
    const std::size_t nameLength = SecretName(command).size();
    if (nameLength == 0) {
        return;
    }
    const std::size_t lineEnd = command.find_first_of("\r\n", nameLength);
    const std::string tail = lineEnd == std::string::npos ? std::string() : command.substr(lineEnd);
    const std::string name = command.substr(0, nameLength);
    WipeText(command);
    command.append(name).append(kMask).append(tail);
}

void WipeText(std::string& text) {
    // Bytes past the end may still hold what a longer text left there. explicit_bzero, unlike a plain
    // memset, is not dropped as a store to memory that is about to be freed.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}
