/*
 * Reads a +CUSD report into its state, text and coding scheme, and tells whether the report's text
 * still lacks its closing quote. Both readers start from Body, which cuts away everything up to
 * and including the prefix; parsing then takes its two numbers through Number. Nothing is kept
 * between calls.
 */
#include "messages/UssdAnswer.h"

#include <cstdlib>

namespace {

constexpr std::string_view kPrefix = "+CUSD:";

std::optional<std::string_view> Body(std::string_view line) {
    const std::size_t at = line.find(kPrefix);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(at + kPrefix.size());
}

std::optional<int> Number(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text[first] < '0' || text[first] > '9') {
        return std::nullopt;
    }
    int value = 0;
    // Stopping once the value reaches 1000 keeps the int from overflowing: "12345" yields 1234,
    // still too large to pass for a scheme.
    for (std::size_t i = first; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<UssdAnswer> ParseUssdAnswer(std::string_view line) {
    const std::optional<std::string_view> body = Body(line);
    if (!body) {
        return std::nullopt;
    }
    const std::optional<int> state = Number(*body);
    if (!state) {
        return std::nullopt;
    }
    UssdAnswer answer;
    answer.state = *state;
    const std::size_t open = body->find('"');
    const std::size_t close = body->rfind('"');
    // With no quote, or a lone one, the state is the whole result and the scheme keeps its default
    // of 15.
    if (open == std::string_view::npos || close == open) {
        return answer;
    }
    answer.text = std::string(body->substr(open + 1, close - open - 1));
    // Searching from the closing quote skips commas inside the text: in 1,"a,b",72 the scheme
    // found is 72.
    const std::size_t comma = body->find(',', close);
    if (comma != std::string_view::npos) {
        if (const std::optional<int> dcs = Number(body->substr(comma + 1)); dcs && *dcs <= 255) {
            answer.dcs = static_cast<std::uint8_t>(*dcs);
        }
    }
    return answer;
}

bool IsUssdAnswerOpen(std::string_view line) {
    const std::optional<std::string_view> body = Body(line);
    if (!body) {
        return false;
    }
    const std::size_t open = body->find('"');
    if (open == std::string_view::npos) {
        return false;
    }
    // Closed when the text ends with its quote, on its own or followed by the scheme: a quote
    // inside the text does not close it.
    std::string_view rest = body->substr(open + 1);
    // The tail is peeled from the end. For Hi",15 the digits go, then the comma, and the quote
    // left over shows a closed text; for You have 5 the digit goes too, but no quote is left, so
    // the text is open.
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
        rest.remove_suffix(1);
    }
    while (!rest.empty() && rest.back() >= '0' && rest.back() <= '9') {
        rest.remove_suffix(1);
    }
    while (!rest.empty() && rest.back() == ' ') {
        rest.remove_suffix(1);
    }
    if (rest.ends_with(",")) {
        rest.remove_suffix(1);
    }
    return !rest.ends_with('"');
}

std::wstring UssdStateText(int state) {
    switch (state) {
        case 0:
            return L"The network has answered; the session is over.";
        case 1:
            return L"The network is waiting for your reply.";
        case 2:
            return L"The network has ended the session.";
        case 3:
            return L"Another program on the stick has answered.";
        case 4:
            return L"The network does not support this request.";
        case 5:
            return L"The network took too long to answer.";
        // Parsing accepts numbers above 5, and such a state ends up here.
        default:
            return L"The network's answer is not understood.";
    }
}
