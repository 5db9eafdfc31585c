// RasGetErrorStringW: a plain-words text for every code the layer returns or reports.
#include <algorithm>
#include <array>
#include <string>

#include "ras/Ras.h"

namespace {

// The text is a string literal, so an entry owns nothing and its pointer stays valid for the whole
// run.
struct ErrorText {
    DWORD code;
    const wchar_t* text;
};

// The size is deduced, so a new entry needs no count changed. Order matters only if two entries
// share a code: the first one is then used. Texts for codes in the exit status range should not
// name the status, since TextFor appends it.
constexpr std::array kTexts{
    ErrorText{0, L"No error"},
    ErrorText{ERROR_INVALID_HANDLE, L"The dial-up connection does not exist any more"},
    ErrorText{ERROR_NOT_ENOUGH_MEMORY, L"There is not enough memory to dial"},
    ErrorText{ERROR_INVALID_PARAMETER, L"The dial-up request is not valid"},
    ErrorText{ERROR_INSUFFICIENT_BUFFER, L"The buffer is too small for the text"},
    ErrorText{ERROR_BUFFER_TOO_SMALL, L"The buffer is too small for the phonebook entries"},
    ErrorText{ERROR_DEVICE_DOES_NOT_EXIST, L"The modem is not plugged in (its device does not exist)"},
    ErrorText{ERROR_CANNOT_OPEN_PHONEBOOK, L"The phonebook cannot be opened"},
    ErrorText{ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, L"The phonebook has no entry of that name"},
    ErrorText{ERROR_DISCONNECTION, L"The modem hung up"},
    ErrorText{ERROR_REMOTE_DISCONNECTION, L"The network ended the connection"},
    ErrorText{ERROR_USER_DISCONNECTION, L"The connection was ended on this computer"},
    ErrorText{ERROR_INVALID_SIZE, L"A dial-up record has the wrong size"},
    ErrorText{ERROR_PORT_NOT_AVAILABLE,
              L"The modem's port is in use by another program: close that program, or unplug the stick and "
              L"plug it in again"},
    ErrorText{ERROR_FROM_DEVICE, L"The modem reported an error"},
    ErrorText{ERROR_LINE_BUSY, L"The line is busy"},
    ErrorText{ERROR_NO_ANSWER, L"There was no answer"},
    ErrorText{ERROR_NO_CARRIER, L"The modem found no carrier"},
    ErrorText{ERROR_NO_DIALTONE, L"There is no dial tone"},
    ErrorText{ERROR_AUTHENTICATION_FAILURE, L"Authentication failed"},
    ErrorText{ERROR_PPP_TIMEOUT, L"The link could not be negotiated with the network"},
    ErrorText{ERROR_IDLE_DISCONNECTED, L"The connection was closed because it was idle"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 0, L"pppd ended before the connection came up"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 1, L"pppd stopped on a fatal error"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 2, L"pppd did not accept the options of this entry"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 3, L"pppd must be installed setuid root to dial"},
    ErrorText{ERROR_NO_KERNEL_PPP, L"This computer has no kernel support for PPP"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 7, L"The modem's port could not be opened"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 8, L"The modem's connect script failed"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 9, L"The pty command of this entry failed"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 11,
              L"The network refused to authenticate itself (the entry may need noauth)"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 13, L"The connection reached its time limit"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 14, L"The network asked to call back, which is not supported"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 15, L"The link stopped answering"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 17, L"The modem line is looped back"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 18, L"The modem's init script failed"},
    ErrorText{ERROR_PPPD_EXIT_BASE + 20, L"The connection reached its traffic limit"},
    ErrorText{ERROR_PPPD_NOT_STARTED,
              L"The dial-up program pppd could not be started: install it with \"sudo apt install ppp\""},
    ErrorText{ERROR_PPPD_NOT_PERMITTED,
              L"You may not run pppd: add yourself to the group dip with \"sudo adduser $USER dip\", then "
              L"log out and in again"},
    ErrorText{ERROR_PEER_HAS_DEMAND,
              L"The entry's peer file has \"demand\", which dials on traffic without being asked: remove "
              L"that line"},
    ErrorText{ERROR_PEERS_FOLDER_NEEDS_ROOT,
              L"Only root may dial from a peers folder other than /etc/ppp/peers: put the entry's file in "
              L"/etc/ppp/peers"},
    ErrorText{ERROR_PASSWORD_TOO_LONG, L"The password is too long for pppd (at most 255 bytes)"},
    ErrorText{ERROR_STATISTICS_UNAVAILABLE, L"The link's traffic counters could not be read"},
    ErrorText{ERROR_PLUGIN_NEEDS_PEER_FILE,
              L"The entry's peer file does not load the password plugin: add the line \"plugin "
              L"passwordfd.so\" to it, or leave the password empty to use pppd's secrets files"},
    ErrorText{ERROR_PPPD_STATUS_LOST, L"pppd ended and its exit status was lost"},
};

// Offsets 0 to 255 from ERROR_PPPD_EXIT_BASE count as exit statuses; a process's exit status is a
// single byte.
constexpr DWORD kExitStatuses = 256;
// Offsets 0 to 64 from ERROR_PPPD_SIGNAL_BASE; 64 is the highest signal number on Linux for common
// architectures.
constexpr DWORD kSignals = 65;

// Gives a non-empty text for any code, trying the exit status range first, then the table, then
// the signal range, and last a generic text with the number.
std::wstring TextFor(DWORD code) {
    // With no match this is kTexts.end(), which must not be dereferenced; each use below compares
    // it first.
    const auto* found = std::find_if(kTexts.begin(), kTexts.end(),
                                     [code](const ErrorText& entry) { return entry.code == code; });
    // A person fixing the entry or the modem needs the number pppd gave, so it stays in the text.
    if (code >= ERROR_PPPD_EXIT_BASE && code < ERROR_PPPD_EXIT_BASE + kExitStatuses) {
        // The subtraction is unsigned and cannot wrap here, because the range test has already
        // made sure that code is not below the base.
        const std::wstring status = L"pppd exit status " + std::to_wstring(code - ERROR_PPPD_EXIT_BASE);
        // Base + 8 gives "The modem's connect script failed (pppd exit status 8)". A status
        // without an entry, say 99, would give "pppd stopped (pppd exit status 99)".
        return (found == kTexts.end() ? std::wstring(L"pppd stopped") : std::wstring(found->text)) + L" (" +
               status + L")";
    }
    // Comes after the exit statuses, which would otherwise return here without their number, and
    // before the signals, so that a table entry wins over the generic signal text.
    if (found != kTexts.end()) {
        return found->text;
    }
    if (code >= ERROR_PPPD_SIGNAL_BASE && code < ERROR_PPPD_SIGNAL_BASE + kSignals) {
        // Base + 9 gives "pppd was stopped by signal 9".
        return L"pppd was stopped by signal " + std::to_wstring(code - ERROR_PPPD_SIGNAL_BASE);
    }
    return L"Dial-up error " + std::to_wstring(code);
}

}  // namespace

// The size counts wide characters, not bytes, and includes the terminator. The result is 0 or an
// error code, and the buffer is written only on success, so a caller must check the result before
// it reads the text.
DWORD RasGetErrorStringW(UINT error, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::wstring text = TextFor(error);
    // Equal is already too small, as the terminator needs a place: "No error" has 8 characters, so
    // a size of 8 is refused and 9 is enough. The text is never cut short.
    if (text.size() >= size) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::copy(text.begin(), text.end(), buffer);
    // The copy above covers only the characters, so the terminator is written separately; the size
    // check has kept this index within the buffer.
    buffer[text.size()] = L'\0';
    return 0;
}
