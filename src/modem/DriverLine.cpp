// A maker driver's line parsing, and its answers to a SIM that wants its PIN.
#include <optional>

#include "base/Log.h"
#include "modem/DriverStart.h"
#include "modem/DriverTables.h"
#include "modem/Modem.h"
#include "serial/SecretCommand.h"

// Offers each line to one reader after another: the SIM state, then the SIM's identity, then the
// profile's line handlers, and the first to take a line ends the search. What m_sim wants next
// comes back as steps, which may notify the owner window, queue a query or run the start-up script
// again. A typed PIN goes through the same m_sim before it is queued.
void CModem::ParseDriverLine(const char* line, const DriverProfile& profile) {
    if (line == nullptr) {
        return;
    }
    if (const std::optional<SimLine> sim = ReadSimLine(ParsedPart(line), profile.pinAttempts)) {
        TakeSimSteps(m_sim.OnLine(*sim, profile.pinAttempts), profile);
        // Asked only now: a SIM that wants its PIN answers neither.
        if (sim->state == SimState::Ready && m_simIdentity.OnSimReady()) {
            SendCommand(std::string(kImsiQuery));
            SendCommand(std::string(kMncLengthQuery));
        }
        return;
    }
    if (m_simIdentity.OnLine(ParsedPart(line), m_serial.IsQueued(std::string(kImsiQuery)))) {
        return;
    }
    LineOutcome outcome;
    InterpretLine(line, profile.lines, outcome);
    if (outcome.completesCommand) {
        // Completing the command also yields its text, without which m_sim could not tell which
        // command the result belongs to.
        const std::string answered = m_serial.CompleteCommand();
        TakeSimSteps(m_sim.OnFinalResult(answered, outcome.succeeded, profile.pinAttempts), profile);
    }
    DeliverStatus(m_pOwner == nullptr ? nullptr : m_pOwner->m_hWnd, outcome.notices);
}

void CModem::TakeSimSteps(const SimSteps& steps, const DriverProfile& profile) {
    if (steps.notice) {
        CLog::Instance()->Write(SimNoticeLog(*steps.notice));
        if (m_pOwner != nullptr) {
            PostMessageW(m_pOwner->m_hWnd, WM_SIM_REQUEST, steps.notice->request,
                         static_cast<LPARAM>(steps.notice->attempts));
        }
    }
    if (!steps.query.empty()) {
        SendCommand(std::string(steps.query));
    }
    // The script ends in kSimStateQuery, so running it again also asks for the SIM state anew.
    if (steps.rerunScript) {
        CLog::Instance()->Write(kPinAcceptedLog);
        QueueScript(profile, *this);
    }
}

SimIdentity CModem::GetSimIdentity() const {
    return m_simIdentity.Get();
}

PinEntry CModem::EnterPin(const std::wstring& pin) {
    // Accept decides before any command text is built, so a refused PIN never reaches the queue.
    const PinEntry entry = m_sim.Accept(pin);
    if (entry == PinEntry::Queued) {
        // Straight to the link's queue: SendCommand takes its command by value, one more copy.
        std::string command = PinCommand(pin);
        m_serial.QueueCommand(command);
        WipeText(command);
    }
    return entry;
}
