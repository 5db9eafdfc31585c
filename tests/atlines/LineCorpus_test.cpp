// Every line of the real-answer corpus through every driver: final results complete the command
// and do nothing else, texts sent are pieces of the line itself, each driver sends only its own
// codes, and the corpus exercises all of them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "atlines/AtLine.h"
#include "support/LineTestSupport.h"

namespace {

// Empty lines and lines that begin with '#' are left out. A file that won't open fails the test
// but still returns an empty list, because gtest's ASSERT macros can't be used in a function that
// returns a value.
std::vector<std::string> CorpusLines(const std::string& file) {
    std::ifstream in(std::string(TOVISK_FIXTURES) + "/modem-lines/" + file);
    EXPECT_TRUE(in.is_open()) << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// The codes each driver may send. HuaweiCdma lacks 0 to 4, and Zte lacks 14 and 16. A driver that
// learns a new code needs it added here, or the corpus check fails.
std::set<UINT> CodesOf(Driver driver) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return {5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
        case Driver::Zte:
            return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15};
        case Driver::Huawei:
            break;
    }
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
}

// The codes the corpus lines gave, after checking each outcome.
std::set<UINT> CheckCorpus(Driver driver, const std::string& file) {
    const std::set<UINT> allowed = CodesOf(driver);
    std::set<UINT> seen;
    for (const std::string& line : CorpusLines(file)) {
        LineOutcome outcome;
        InterpretLine(line.c_str(), RulesOf(driver), outcome);
        EXPECT_EQ(outcome.completesCommand, IsFinalResult(line)) << line;
        if (outcome.completesCommand) {
            EXPECT_EQ(outcome.notices.size(), 0u) << line;
        }
        for (const StatusNotice& notice : outcome.notices) {
            EXPECT_TRUE(allowed.count(notice.code)) << Describe(notice) << " from " << line;
            // Codes up to MS_SIGNAL are posted and the higher ones sent, so the numeric order of
            // the codes matters here.
            EXPECT_EQ(notice.delivery, notice.code <= MS_SIGNAL ? Delivery::Posted : Delivery::Sent) << line;
            const auto* text = reinterpret_cast<const char*>(notice.payload);
            // The payload is a pointer for text codes alone; for others it is a plain value and
            // must not be read through. Null is allowed, as for a context without a name.
            if (IsTextCode(notice.code) && text != nullptr) {
                EXPECT_NE(line.find(text), std::string::npos) << Describe(notice) << " from " << line;
            }
            seen.insert(notice.code);
        }
    }
    return seen;
}

TEST(LineCorpus, HuaweiLinesGiveEveryHuaweiCode) {
    // Equality works both ways: no foreign code, and at least one corpus line for each code of the
    // driver.
    EXPECT_EQ(CheckCorpus(Driver::Huawei, "huawei.txt"), CodesOf(Driver::Huawei));
}

TEST(LineCorpus, HuaweiLinesGiveEveryCdmaCode) {
    EXPECT_EQ(CheckCorpus(Driver::HuaweiCdma, "huawei.txt"), CodesOf(Driver::HuaweiCdma));
}

TEST(LineCorpus, ZteLinesGiveTheZteAnswerCodes) {
    const std::set<UINT> seen = CheckCorpus(Driver::Zte, "zte.txt");
    // Just these codes are required of zte.txt; others the driver may send can be absent.
    for (const UINT code : {MS_NETWORK_TYPE, MS_SIGNAL, MS_APN, MS_MANUFACTURER, MS_MODEL, MS_IMEI,
                            MS_FIRMWARE, MS_MODE_PREF}) {
        EXPECT_TRUE(seen.count(code)) << code;
    }
}

TEST(LineCorpus, EachDriverAcceptsTheOtherMakersLines) {
    // The returned codes don't matter here, as the checks run inside CheckCorpus.
    CheckCorpus(Driver::Zte, "huawei.txt");
    CheckCorpus(Driver::Huawei, "zte.txt");
    CheckCorpus(Driver::HuaweiCdma, "zte.txt");
}

}  // namespace
