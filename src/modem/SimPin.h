// A SIM that wants its PIN, as every maker driver handles it. After the start-up script the driver
// asks AT+CPIN?; "SIM PIN" makes it ask the attempts left in the stick's dialect and then tell the
// owner window (WM_SIM_REQUEST). The PIN the user types goes out once; a wrong one is reported with
// the attempts left and never retried, since the SIM blocks after three. An accepted PIN runs the
// start-up script again, with which the stick now registers.
//
// This class only keeps the state: the driver feeds it the SIM lines and the final results, and
// carries out the steps it returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "atlines/SimLines.h"
#include "modem/OwnerMessages.h"
#include "win32/CriticalSection.h"

inline constexpr std::string_view kSimStateQuery = "AT+CPIN?\r\n";

// What became of a PIN the user typed.
enum class PinEntry {
    Queued,     // on its way to the SIM; its answer comes as WM_SIM_REQUEST or as the stick registering
    Invalid,    // not 4 to 8 digits: nothing was sent
    NotWanted,  // the SIM is not waiting for a PIN (ready, blocked, or checking one): nothing was sent
};

// The words for a PIN that was refused; empty for one that was queued.
const wchar_t* PinEntryText(PinEntry entry);

struct SimNotice {
    SimRequest request;
    LONG attempts;  // -1 when the stick does not say
};

// What the driver does next, in this order: logs and posts the notice, queues the query, runs the
// start-up script again.
struct SimSteps {
    std::optional<SimNotice> notice;
    std::string_view query;  // with its line end; empty for none
    bool rerunScript = false;
};

// The log line for a notice, "Info : The SIM card wants its PIN, 3 attempts left\n" and the like.
std::wstring SimNoticeLog(const SimNotice& notice);
inline constexpr wchar_t kPinAcceptedLog[] = L"Info : SIM PIN accepted\n";

// `AT+CPIN="<pin>"` with its line end, for a PIN that IsValidPin accepts. The caller wipes it.
std::string PinCommand(std::wstring_view pin);

class CSimPin {
public:
    // A SIM line the driver has read (ReadSimLine).
    SimSteps OnLine(const SimLine& line, const PinAttemptsDialect& dialect);
    // The final result of `command`, as the link returned it; `ok` when the result was OK.
    SimSteps OnFinalResult(std::string_view command, bool ok, const PinAttemptsDialect& dialect);
    // Whether a PIN the user typed may be sent now; Queued means the caller sends it.
    PinEntry Accept(std::wstring_view pin);

private:
    enum class Phase {
        Idle,      // nothing asked for
        Learning,  // the SIM wants its PIN; the attempts are being asked
        Wanted,    // the owner has been told; a PIN may come
        Checking,  // a PIN is on its way
        Blocked,   // the SIM wants its PUK
    };

    // Lines and results come on the reader thread, the PIN on the GUI thread.
    CCriticalSection m_lock;
    Phase m_phase = Phase::Idle;
    bool m_rejected = false;  // the last PIN sent was wrong
    LONG m_attempts = -1;
};
