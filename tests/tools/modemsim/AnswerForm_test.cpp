// The simulator's answers against real sticks' answers to the same commands.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "modemsim/Responder.h"
#include "support/PortClient.h"

namespace modemsim {
namespace {

// A name other than "ec169" and "zte" falls back to HuaweiE, a misspelt one included.
Dialect DialectNamed(const std::string& name) {
    if (name == "ec169") {
        return Dialect::HuaweiEC169;
    }
    return name == "zte" ? Dialect::Zte : Dialect::HuaweiE;
}

// A line with its values blotted out: "+CSQ: 3,99" and "+CSQ: 17,99" both read "+CSQ: x,x". The
// prefix up to the first colon stays, as do blanks, separators and the places of quotes.
std::string Shape(std::string_view line) {
    std::string out;
    std::size_t i = 0;
    const std::size_t colon = line.find(':');
    // A colon inside quotes starts no prefix. Without a quote, find gives npos, the largest value,
    // so the comparison holds.
    if (colon != std::string_view::npos && colon < line.find('"')) {
        out = line.substr(0, colon + 1);
        i = colon + 1;
    }
    auto isValue = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '/';
    };
    while (i < line.size()) {
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line with it.
            i = close == std::string_view::npos ? line.size() : close + 1;
            out += "\"\"";
        } else if (isValue(line[i])) {
            // A whole run becomes one x, so "3" and "17" look alike, while "ZTE CORPORATION" gives
            // "x x" because a blank ends the run.
            while (i < line.size() && isValue(line[i])) {
                ++i;
            }
            out += 'x';
        } else {
            out += line[i++];
        }
    }
    return out;
}

struct RealAnswer {
    std::string dialect;
    std::string command;
    std::vector<std::string> lines;
};

// The fixture holds headers of the form "> dialect command", each followed by the lines the stick
// answered. Blank lines, lines starting with '#' and text before the first header are skipped.
std::vector<RealAnswer> ReadRealAnswers() {
    std::vector<RealAnswer> answers;
    std::istringstream text(modemsim_test::ReadFixture("answer_forms.txt"));
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with("> ")) {
            // The search starts behind "> ". In "> zte AT+CSQ" the blank is at 5, so the dialect
            // is the 3 characters from 2 and the command starts at 6.
            const std::size_t blank = line.find(' ', 2);
            answers.push_back(RealAnswer{line.substr(2, blank - 2), line.substr(blank + 1), {}});
        } else if (!line.empty() && line[0] != '#' && !answers.empty()) {
            answers.back().lines.push_back(line);
        }
    }
    return answers;
}

TEST(AnswerForms, ShapeBlotsOutValuesOnly) {
    EXPECT_EQ(Shape("+CSQ: 17,99"), "+CSQ: x,x");
    EXPECT_EQ(Shape("+COPS: 0,0,\"3 IRL\",2"), "+COPS: x,x,\"\",x");
    EXPECT_EQ(Shape("^SYSCFG:2,2,3FFFFFFF,1,2"), "^SYSCFG:x,x,x,x,x");
    // The blank after the colon is part of the form, so these two must differ.
    EXPECT_NE(Shape("^SYSCFG: 2,2,3FFFFFFF,1,2"), Shape("^SYSCFG:2,2,3FFFFFFF,1,2"));
    EXPECT_EQ(Shape("Manufacturer: ZTE CORPORATION"), "Manufacturer: x x");
}

// Each header in the fixture needs at least one answer line, as the last line decides whether the
// final result is compared too.
TEST(AnswerForms, EveryAnswerHasTheFormOfARealSticksAnswer) {
    const auto answers = ReadRealAnswers();
    ASSERT_FALSE(answers.empty());
    for (const RealAnswer& real : answers) {
        // A new responder for each command keeps one command's settings from changing the next
        // one's answer.
        Responder responder(ProfileFor(DialectNamed(real.dialect)));
        const auto reply = responder.Answer(real.command);
        ASSERT_TRUE(reply.has_value()) << real.command;
        std::vector<std::string> ours;
        for (const auto& text : reply->texts) {
            ours.insert(ours.end(), text.begin(), text.end());
        }
        // Some traces show the information text without the final result.
        const bool withFinal = real.lines.back() == "OK" || real.lines.back() == "ERROR";
        if (withFinal) {
            ours.push_back(reply->final);
        }
        // The loop below indexes both lists by the same number, so unequal lengths must stop the
        // test here.
        ASSERT_EQ(ours.size(), real.lines.size()) << real.dialect << " " << real.command;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(Shape(ours[i]), Shape(real.lines[i]))
                << real.dialect << " " << real.command << ": ours " << ours[i] << ", real " << real.lines[i];
        }
    }
}

}  // namespace
}  // namespace modemsim
