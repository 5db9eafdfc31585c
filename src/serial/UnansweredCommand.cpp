/*
 * Picks how long a command may wait for its answer and words the warning for one that got none.
 */
#include "serial/UnansweredCommand.h"

#include "atlines/AtLine.h"
#include "serial/SecretCommand.h"
#include "win32/Text.h"

namespace {

constexpr std::string_view kRegistration = "AT+COPS=";

std::string_view WithoutLineEnd(std::string_view command) {
    while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) {
        command.remove_suffix(1);
    }
    return command;
}

}  // namespace

// The prefix includes the equals sign: "at+cops=0" gets registrationMs, while "AT+COPS?" gets
// otherMs. A command shorter than the prefix is compared whole.
DWORD AnswerWaitFor(std::string_view command, const AnswerWaits& waits) {
    // Firmware takes commands in either case.
    return EqualsIgnoreCase(command.substr(0, kRegistration.size()), kRegistration) ? waits.registrationMs
                                                                                    : waits.otherMs;
}

std::wstring NoAnswerWarning(std::string_view command) {
    std::string shown(WithoutLineEnd(command));
    // Masked before the text is joined into the warning, so the secret never reaches the returned
    // line.
    MaskSecret(shown);
    return L"Warning : No answer from the modem to " + tovisk::win32::FromUtf8(shown) + L"\n";
}
