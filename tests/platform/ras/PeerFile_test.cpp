// Peer files as people have them: the README's, Debian's own provider, one written by pppconfig,
// and words that only read right when quoting and comments are handled as pppd handles them.
#include "ras/PeerFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tovisk::ras {
namespace {

struct PeerFileCase {
    const char* file;
    PeerFacts facts;
};

void PrintTo(const PeerFileCase& row, std::ostream* out) {
    *out << row.file;
}

class PeerFileTest : public testing::TestWithParam<PeerFileCase> {};

TEST_P(PeerFileTest, ReadsWhatTheDialDependsOn) {
    std::ifstream file(std::string(TOVISK_FIXTURES "/peer-files/") + GetParam().file);
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(ReadPeerFacts(text.str()), GetParam().facts);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PeerFileTest,
    testing::Values(PeerFileCase{"readme-three", {true, 0, false, false, "/dev/ttyUSB0"}},
                    PeerFileCase{"debian-provider", {false, 0, false, false, "/dev/modem"}},
                    PeerFileCase{"pppconfig-style", {false, 0, false, false, "/dev/ttyUSB0"}},
                    PeerFileCase{"dial-on-demand", {true, 6, true, true, "/dev/ttyUSB0"}},
                    PeerFileCase{"tricky-words", {false, 0, true, false, "/dev/ttyUSB0"}}));

TEST(PeerFile, UnfinishedQuoteOrEscapeEndsWithTheText) {
    EXPECT_EQ(ReadPeerFacts("connect \"chat -v\ndemand"), PeerFacts{});
    EXPECT_EQ(ReadPeerFacts("demand\\"), PeerFacts{});
    EXPECT_EQ(ReadPeerFacts(""), PeerFacts{});
    EXPECT_EQ(ReadPeerFacts("plugin"), PeerFacts{});
}

}  // namespace
}  // namespace tovisk::ras
