/*
 * Runs one USSD exchange as a phase machine: Send moves to Sending, the stick's OK to Waiting, and
 * a network answer to Reply or back to Idle. Commands are returned rather than sent, so the caller
 * must pass them on and report their final result with the same text. The command in flight and
 * the character set it was written in are remembered, which lets OnFinalResult match results and
 * decide on a rewrite.
 */
#include "messages/UssdSession.h"

#include "messages/UssdAnswer.h"

namespace {

constexpr wchar_t kSending[] = L"Sending the request…";
constexpr wchar_t kWaiting[] = L"The stick has taken the request; waiting for the network's answer…";
constexpr wchar_t kRefused[] = L"The stick refused the request.";
constexpr wchar_t kNoAnswer[] = L"No answer from the network within 60 seconds.";
constexpr wchar_t kNotACode[] = L"A code is made of digits, * and #, such as *100#.";
constexpr wchar_t kBusy[] = L"A request is on its way; wait for its answer or press Cancel.";
constexpr wchar_t kCancelled[] = L"The session is cancelled.";
constexpr wchar_t kUnreadable[] = L"The network's answer could not be read.";

}  // namespace

std::optional<std::string> CUssdSession::Send(std::wstring_view code) {
    // The Reply phase is let through, so a reply takes the same path as a first code.
    if (m_phase == Phase::Sending || m_phase == Phase::Waiting) {
        m_state = kBusy;
        return std::nullopt;
    }
    if (!IsUssdCode(code)) {
        m_state = kNotACode;
        return std::nullopt;
    }
    m_code = code;
    m_fellBack = false;
    m_command = UssdRequestCommand(code, m_form, m_charset);
    m_commandCharset = m_charset;
    m_phase = Phase::Sending;
    m_state = kSending;
    return m_command;
}

std::optional<std::string> CUssdSession::Cancel() {
    // Read before the phase is reset, as it decides whether there is a session to end.
    const bool open = m_phase != Phase::Idle;
    m_phase = Phase::Idle;
    m_command.clear();
    m_state = kCancelled;
    return open ? std::optional<std::string>(kUssdCancelCommand) : std::nullopt;
}

bool CUssdSession::IsInFlight(std::string_view command) const {
    // The text must match exactly, so the result of another command, such as the character set
    // query, changes nothing.
    return m_phase == Phase::Sending && !m_command.empty() && command == m_command;
}

std::optional<std::string> CUssdSession::OnFinalResult(std::string_view command, bool ok) {
    if (!IsInFlight(command)) {
        return std::nullopt;
    }
    if (ok) {
        m_confirmed = m_form;
        m_phase = Phase::Waiting;
        m_state = kWaiting;
        return std::nullopt;
    }
    // Plain text written before the stick told its character set, in another one: once more in
    // the set in force.
    if (m_form == UssdForm::Plain && m_commandCharset != m_charset) {
        m_command = UssdRequestCommand(m_code, m_form, m_charset);
        // Recording the new set makes the two equal, so another refusal does not repeat this step
        // unless the set changes again.
        m_commandCharset = m_charset;
        return m_command;
    }
    // Firmware that takes plain text refuses the packed form: once, the same code in plain text.
    if (m_form == UssdForm::Packed && !m_fellBack) {
        m_fellBack = true;
        // The form stays plain afterwards, for later requests and for decoding answers.
        m_form = UssdForm::Plain;
        m_command = UssdRequestCommand(m_code, m_form, m_charset);
        m_commandCharset = m_charset;
        return m_command;
    }
    m_phase = Phase::Idle;
    m_command.clear();
    m_state = kRefused;
    return std::nullopt;
}

void CUssdSession::OnAnswer(std::string_view line) {
    // An answer after a cancel, or one for another program, has no session to go to.
    if (m_phase != Phase::Waiting && m_phase != Phase::Sending && m_phase != Phase::Reply) {
        return;
    }
    const std::optional<UssdAnswer> answer = ParseUssdAnswer(line);
    if (!answer) {
        return;
    }
    // A report without text leaves the previous answer in place.
    if (answer->text) {
        const std::optional<std::wstring> text =
            DecodeUssdText(*answer->text, answer->dcs, m_form, m_charset);
        m_answer = text ? *text : kUnreadable;
    }
    // An answer may overtake the OK; with the command cleared, the late OK no longer matches and
    // cannot put the session back to waiting.
    m_command.clear();
    m_phase = answer->state == kUssdFurtherAction ? Phase::Reply : Phase::Idle;
    m_state = UssdStateText(answer->state);
}

void CUssdSession::OnNoAnswer() {
    if (m_phase == Phase::Waiting) {
        m_phase = Phase::Idle;
        m_command.clear();
        m_state = kNoAnswer;
    }
}
