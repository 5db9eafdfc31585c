/*
 * Cuts a line into tokens in place: Assign copies it and overwrites delimiters with terminators,
 * and Token hands out pointers into that copy, which the next Assign overwrites.
 */
#include "atlines/AtTokens.h"

namespace {

bool IsDelimiter(char c) {
    return c == ':' || c == ',';
}

}  // namespace

AtTokens::AtTokens(std::string_view line) {
    Assign(line);
}

void AtTokens::Assign(std::string_view line) {
    line = line.substr(0, kMaxLineLength);
    line.copy(m_buffer.data(), line.size());
    m_buffer[line.size()] = '\0';
    m_count = 0;
    char* p = m_buffer.data();
    while (m_count < kMaxTokens) {
        // A run of delimiters counts as one, so "A:1,,3" gives "A", "1" and "3", and an empty
        // field shifts the later token numbers.
        while (IsDelimiter(*p)) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        m_tokens[m_count++] = p;
        while (*p != '\0' && !IsDelimiter(*p)) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        *p++ = '\0';
    }
}

const char* AtTokens::Token(int number) const {
    return number >= 1 && number <= m_count ? m_tokens[number - 1] : nullptr;
}
