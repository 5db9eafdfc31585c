#include "ras/PppdLine.h"

#include <algorithm>
#include <array>

namespace tovisk::ras {

namespace {

// chat's "Failed (WORD)" names the ABORT string the modem answered with.
struct AbortWord {
    std::string_view word;
    DWORD error;
};
constexpr std::array kAbortWords{
    AbortWord{"NO CARRIER", ERROR_NO_CARRIER},   AbortWord{"BUSY", ERROR_LINE_BUSY},
    AbortWord{"NO DIALTONE", ERROR_NO_DIALTONE}, AbortWord{"NO DIAL TONE", ERROR_NO_DIALTONE},
    AbortWord{"NO ANSWER", ERROR_NO_ANSWER},
};

struct ProgressLine {
    std::string_view prefix;
    RASCONNSTATE state;
};
// First match wins: the dial command is a "send (" line too.
constexpr std::array kProgressLines{
    ProgressLine{"send (ATD", RASCS_ConnectDevice},
    ProgressLine{"abort on (", RASCS_PortOpened},
    ProgressLine{"timeout set to ", RASCS_PortOpened},
    ProgressLine{"send (", RASCS_PortOpened},
    ProgressLine{"expect (", RASCS_PortOpened},
    ProgressLine{"Serial connection established.", RASCS_DeviceConnected},
    ProgressLine{"PAP authentication succeeded", RASCS_Authenticated},
    ProgressLine{"CHAP authentication succeeded", RASCS_Authenticated},
    // The double space is pppd's own; the IP lines mean the network protocol is up.
    ProgressLine{"local  IP address ", RASCS_Connected},
    ProgressLine{"remote IP address ", RASCS_Connected},
};

// Found anywhere in the line, since option errors carry pppd's prefix and a file name.
struct FailureText {
    std::string_view text;
    DWORD error;
};
constexpr std::array kFailureTexts{
    FailureText{"PAP authentication failed", ERROR_AUTHENTICATION_FAILURE},
    FailureText{"CHAP authentication failed", ERROR_AUTHENTICATION_FAILURE},
    FailureText{"No response to PAP authenticate-requests", ERROR_AUTHENTICATION_FAILURE},
    FailureText{"CHAP authentication timed out", ERROR_AUTHENTICATION_FAILURE},
    FailureText{"Modem hangup", ERROR_DISCONNECTION},
    FailureText{"Couldn't open the /dev/ppp device", ERROR_NO_KERNEL_PPP},
    FailureText{"create the /dev/ppp device node", ERROR_NO_KERNEL_PPP},
    FailureText{"load the ppp_generic kernel module", ERROR_NO_KERNEL_PPP},
    FailureText{"lacks kernel support for PPP", ERROR_NO_KERNEL_PPP},
    FailureText{" is locked by pid ", ERROR_PORT_NOT_AVAILABLE},
    FailureText{"Failed to open ", ERROR_PPPD_EXIT_BASE + 7},
    FailureText{"timeout sending Config-Requests", ERROR_PPP_TIMEOUT},
    FailureText{"LCP terminated by peer", ERROR_REMOTE_DISCONNECTION},
    FailureText{"Serial link appears to be disconnected", ERROR_PPPD_EXIT_BASE + 15},
    // An absent device word in a peer file reads to pppd as an unknown option.
    FailureText{"unrecognized option '/dev/", ERROR_DEVICE_DOES_NOT_EXIST},
    FailureText{"using the plugin option requires root privilege", ERROR_PLUGIN_NEEDS_PEER_FILE},
    // A peer file the program could not read to check, without the plugin.
    FailureText{"unrecognized option 'passwordfd'", ERROR_PLUGIN_NEEDS_PEER_FILE},
};

constexpr std::string_view kBlank = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The name goes into a /sys path, so only what a kernel interface name can be is taken: at most
// 15 of letters, digits, '_', '-' and '.', not starting with '.'.
bool IsPlainInterfaceName(std::string_view name) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    };
    return !name.empty() && name.size() <= 15 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), plain);
}

void TakeInterface(std::string_view name, PppdEvent& event) {
    if (IsPlainInterfaceName(name)) {
        event.interfaceName = std::string(name);
    }
}

DWORD ChatFailure(std::string_view line) {
    constexpr std::string_view kFailed = "Failed (";
    if (!line.starts_with(kFailed) || !line.ends_with(')')) {
        return 0;
    }
    const std::string_view word = line.substr(kFailed.size(), line.size() - kFailed.size() - 1);
    const auto* found = std::find_if(kAbortWords.begin(), kAbortWords.end(),
                                     [word](const AbortWord& entry) { return entry.word == word; });
    // Every other abort string of a chat script (ERROR, DELAYED, VOICE, +CGATT: 0) is the modem
    // refusing the call.
    return found == kAbortWords.end() ? ERROR_FROM_DEVICE : found->error;
}

DWORD Failure(std::string_view line) {
    if (const DWORD chat = ChatFailure(line)) {
        return chat;
    }
    if (line.starts_with("No response to ") && line.ends_with(" echo-requests")) {
        return ERROR_PPPD_EXIT_BASE + 15;
    }
    const auto* found =
        std::find_if(kFailureTexts.begin(), kFailureTexts.end(),
                     [line](const FailureText& entry) { return line.find(entry.text) != line.npos; });
    return found == kFailureTexts.end() ? 0 : found->error;
}

void Interface(std::string_view line, PppdEvent& event) {
    constexpr std::string_view kUsing = "Using interface ";
    constexpr std::string_view kConnect = "Connect: ";
    constexpr std::string_view kArrow = " <--> ";
    if (line.starts_with(kUsing)) {
        event.progress = RASCS_AllDevicesConnected;
        TakeInterface(Trim(line.substr(kUsing.size())), event);
    } else if (line.starts_with(kConnect) && line.find(kArrow) != line.npos) {
        event.progress = RASCS_Authenticate;
        TakeInterface(line.substr(kConnect.size(), line.find(kArrow) - kConnect.size()), event);
    }
}

}  // namespace

PppdEvent ParsePppdLine(std::string_view line) {
    line = Trim(line);
    PppdEvent event;
    event.failure = Failure(line);
    Interface(line, event);
    if (!event.progress) {
        const auto* found =
            std::find_if(kProgressLines.begin(), kProgressLines.end(),
                         [line](const ProgressLine& entry) { return line.starts_with(entry.prefix); });
        if (found != kProgressLines.end()) {
            event.progress = found->state;
        }
    }
    return event;
}

}  // namespace tovisk::ras
