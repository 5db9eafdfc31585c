// The working copy of one modem line, cut at every ':' and ',' the way the drivers read answers:
// runs of delimiters count as one, so an empty field vanishes and the later ones move up; blanks
// are no delimiters, so a token keeps the blank that firmware writes after a colon. Token 1 is the
// prefix ("+CSQ"), token 2 the first value.
//
// Tokens are NUL-terminated texts inside the copy, which is what a sent notification points at:
// they stay valid as long as this object does.
#pragma once

#include <array>
#include <string_view>

#include "atlines/AtLine.h"

class AtTokens {
public:
    AtTokens() = default;
    // Copies at most kMaxLineLength characters of the line and cuts the copy.
    explicit AtTokens(std::string_view line);
    AtTokens(const AtTokens&) = delete;
    AtTokens& operator=(const AtTokens&) = delete;

    void Assign(std::string_view line);

    // Token `number` counted from 1, or null when the line has fewer tokens.
    const char* Token(int number) const;

private:
    // No answer the drivers read has more fields than a flow report's eight; later ones are dropped.
    static constexpr int kMaxTokens = 16;

    // Left uninitialised: a line object is made for every line the modem sends, and only the copy's
    // own characters and its terminator are ever read.
    std::array<char, kMaxLineLength + 1> m_buffer;
    std::array<const char*, kMaxTokens> m_tokens{};
    int m_count = 0;
};
