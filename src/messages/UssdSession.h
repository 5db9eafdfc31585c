// One USSD session as the window runs it: the request in the form the stick takes (packed or
// plain, falling back to plain once when a packed request is refused), the network's answers, a
// reply while the network keeps the session open, and where the session stands, in words. Plain
// logic over commands and lines; the window sends the commands and keeps the 60-second timer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "messages/UssdText.h"

// How long the network has to answer once the stick has taken the request.
inline constexpr unsigned kUssdAnswerWaitMs = 60000;

class CUssdSession {
public:
    // `form`: how this stick's model takes requests, as far as is known.
    explicit CUssdSession(UssdForm form) : m_form(form) {}

    // The command for a code, or for a reply while the network waits for one; nothing, with the
    // state saying why, when the text is no code or a request is already on its way.
    std::optional<std::string> Send(std::wstring_view code);
    // AT+CUSD=2 while a session is open, else nothing; the session is over either way.
    std::optional<std::string> Cancel();

    // A final result from the stick. For the request in flight: OK starts the wait for the answer;
    // a refused packed request gives the same request in plain text to send once, and a refused
    // plain one written in a set no longer in force gives it in the set now in force.
    std::optional<std::string> OnFinalResult(std::string_view command, bool ok);
    // The stick's character set in force (+CSCS), for plain requests and answers; IRA until told.
    // A request may already be on its way in the set assumed before.
    void SetCharacterSet(std::string charset) { m_charset = std::move(charset); }
    // A +CUSD report, its text decoded by its scheme and the stick's character set.
    void OnAnswer(std::string_view line);
    // No answer came within kUssdAnswerWaitMs of the OK.
    void OnNoAnswer();

    // The form that worked, once a request has been taken.
    std::optional<UssdForm> ConfirmedForm() const { return m_confirmed; }
    // Whether the window's timer should run: the stick has taken the request, no answer yet.
    bool AwaitsAnswer() const { return m_phase == Phase::Waiting; }
    bool AwaitsReply() const { return m_phase == Phase::Reply; }
    const std::wstring& Answer() const { return m_answer; }
    const std::wstring& StateText() const { return m_state; }

private:
    enum class Phase { Idle, Sending, Waiting, Reply };

    bool IsInFlight(std::string_view command) const;

    UssdForm m_form;
    std::string m_charset = kUssdCharset;
    std::optional<UssdForm> m_confirmed;
    Phase m_phase = Phase::Idle;
    bool m_fellBack = false;
    std::wstring m_code;           // the code or reply in flight
    std::string m_command;         // its command
    std::string m_commandCharset;  // the character set it was written in
    std::wstring m_answer;
    std::wstring m_state = L"Type a code such as *100# and press Send.";
};
