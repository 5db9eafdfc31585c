/*
 * Extracts the few facts the dialler needs from a pppd options text. SplitWords first resolves
 * comments, quotes and backslashes and notes each word's line; ReadPeerFacts then walks the words
 * once, stepping over option values so that they are not taken for options. Text that is not
 * understood is passed over, not reported.
 */
#include "ras/PeerFile.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tovisk::ras {

namespace {

struct Word {
    std::string text;
    int line = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<Word> SplitWords(std::string_view text) {
    std::vector<Word> words;
    int line = 1;
    std::size_t i = 0;
    const auto advance = [&] {
        if (text[i] == '\n') {
            ++line;
        }
        ++i;
    };
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            advance();
            continue;
        }
        // Reached only at the start of a word, so a # inside one, as in a#b, is kept as text.
        if (text[i] == '#') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        // The line is noted before the word is read, as a quoted word may run over several lines.
        Word word{{}, line};
        char quote = '\0';
        while (i < text.size() && (quote != '\0' || !IsBlank(text[i]))) {
            const char c = text[i];
            // Quotes are removed without ending the word: a"b c"d becomes the single word ab cd.
            // The other kind of quote inside is plain text.
            if (quote == '\0' && (c == '"' || c == '\'')) {
                quote = c;
            } else if (c == quote) {
                quote = '\0';
            } else if (c == '\\' && i + 1 < text.size()) {
                // Stepping through advance keeps the line count right when the escaped character
                // is a newline.
                advance();
                word.text.push_back(text[i]);
            } else {
                word.text.push_back(c);
            }
            advance();
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Options whose next word is their value, so that a value such as `user demand` is not read as
// an option of its own.
constexpr std::array<std::string_view, 16> kTakesValue{
    "user",    "password", "remotename", "name",   "connect", "disconnect", "init", "welcome",
    "ipparam", "logfile",  "linkname",   "ifname", "file",    "call",       "unit", "holdoff",
};

bool TakesValue(std::string_view word) {
    return std::find(kTakesValue.begin(), kTakesValue.end(), word) != kTakesValue.end();
}

}  // namespace

PeerFacts ReadPeerFacts(std::string_view text) {
    PeerFacts facts;
    const std::vector<Word> words = SplitWords(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i].text;
        if (word == "plugin" && i + 1 < words.size()) {
            const std::string& plugin = words[i + 1].text;
            facts.loadsPasswordFd =
                facts.loadsPasswordFd || plugin == "passwordfd.so" || plugin.ends_with("/passwordfd.so");
            ++i;
        } else if (word == "demand" && facts.demandLine == 0) {
            facts.demandLine = words[i].line;
        } else if (word == "lcp-echo-interval") {
            facts.setsEchoInterval = true;
        } else if (word == "lcp-echo-failure") {
            facts.setsEchoFailure = true;
        } else if (word.starts_with("/dev/") && facts.device.empty()) {
            facts.device = word;
        } else if (TakesValue(word)) {
            ++i;
        }
    }
    return facts;
}

}  // namespace tovisk::ras
