// The network's answer to a USSD request, as +CUSD: <m>[,"<text>"[,<dcs>]] reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct UssdAnswer {
    int state = 0;                    // <m>, 0 to 5
    std::optional<std::string> text;  // as the stick wrote it, between the quotes
    std::uint8_t dcs = 15;
};

// The session states of <m>.
inline constexpr int kUssdFurtherAction = 1;  // the network waits for a reply

// Nothing when the line is no +CUSD report or its state is no number. The text is taken between
// the first and the last quote, so quotes and commas inside it stay part of it.
std::optional<UssdAnswer> ParseUssdAnswer(std::string_view line);

// Whether a +CUSD line's text is still open: its closing quote is on a line yet to come, because
// the network's text holds line breaks.
bool IsUssdAnswerOpen(std::string_view line);

// The state in words, for the window.
std::wstring UssdStateText(int state);
