#include "modem/SimPin.h"

#include <mutex>

namespace {

constexpr std::string_view kPinCommandName = "AT+CPIN=";
constexpr std::string_view kPinCommandOpening = "AT+CPIN=\"";
constexpr std::string_view kPinCommandClosing = "\"\r\n";

std::wstring AttemptsLeft(LONG attempts) {
    if (attempts < 0) {
        return L"";
    }
    return L", " + std::to_wstring(attempts) + (attempts == 1 ? L" attempt left" : L" attempts left");
}

}  // namespace

const wchar_t* PinEntryText(PinEntry entry) {
    switch (entry) {
        case PinEntry::Invalid:
            return L"The PIN must be 4 to 8 digits.";
        case PinEntry::NotWanted:
            return L"The SIM card is not waiting for a PIN.";
        case PinEntry::Queued:
            break;
    }
    return L"";
}

std::wstring SimNoticeLog(const SimNotice& notice) {
    switch (notice.request) {
        case SIM_PIN:
            return L"Info : The SIM card wants its PIN" + AttemptsLeft(notice.attempts) + L"\n";
        case SIM_WRONG_PIN:
            return L"Error : Wrong SIM PIN" + AttemptsLeft(notice.attempts) + L"\n";
        case SIM_PUK:
            break;
    }
    return L"Error : The SIM card is blocked and wants its PUK\n";
}

std::string PinCommand(std::wstring_view pin) {
    std::string command;
    // Built in place: every intermediate string would be one more copy of the PIN to wipe.
    command.reserve(kPinCommandOpening.size() + pin.size() + kPinCommandClosing.size());
    command.append(kPinCommandOpening);
    for (const wchar_t digit : pin) {
        command.push_back(static_cast<char>(digit));
    }
    command.append(kPinCommandClosing);
    return command;
}

SimSteps CSimPin::OnLine(const SimLine& line, const PinAttemptsDialect& dialect) {
    std::lock_guard guard(m_lock);
    SimSteps steps;
    if (!line.state) {
        if (m_phase == Phase::Learning) {
            m_attempts = line.attempts;
        }
        return steps;
    }
    switch (*line.state) {
        case SimState::Pin:
            // Asked again while a PIN is checked, or while the attempts are asked: that answer is
            // still to come.
            if (m_phase != Phase::Checking && m_phase != Phase::Learning) {
                m_phase = Phase::Learning;
                m_attempts = -1;
                steps.query = dialect.query;
            }
            break;
        case SimState::Puk:
            if (m_phase != Phase::Blocked) {
                m_phase = Phase::Blocked;
                steps.notice = SimNotice{SIM_PUK, -1};
            }
            break;
        case SimState::Ready:
            m_phase = Phase::Idle;
            m_rejected = false;
            break;
        case SimState::Other:
            break;
    }
    return steps;
}

SimSteps CSimPin::OnFinalResult(std::string_view command, bool ok, const PinAttemptsDialect& dialect) {
    std::lock_guard guard(m_lock);
    SimSteps steps;
    if (m_phase == Phase::Learning && command == dialect.query) {
        // A stick that does not know the query still gets its PIN asked for, without a count.
        m_phase = Phase::Wanted;
        steps.notice = SimNotice{m_rejected ? SIM_WRONG_PIN : SIM_PIN, m_attempts};
    } else if (m_phase == Phase::Checking && command.starts_with(kPinCommandName)) {
        m_phase = Phase::Idle;
        m_rejected = !ok;
        // A wrong PIN leaves the SIM wanting its PIN again, or blocked after the last attempt: the
        // state says which, and then the attempts.
        steps.query = ok ? std::string_view() : kSimStateQuery;
        steps.rerunScript = ok;
    }
    return steps;
}

PinEntry CSimPin::Accept(std::wstring_view pin) {
    if (!IsValidPin(pin)) {
        return PinEntry::Invalid;
    }
    std::lock_guard guard(m_lock);
    if (m_phase != Phase::Wanted) {
        return PinEntry::NotWanted;
    }
    m_phase = Phase::Checking;
    return PinEntry::Queued;
}
