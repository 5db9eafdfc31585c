// A dial that pppd's backend refuses before pppd runs: the box names the peer file and the line to
// mend after the code's text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dialup/Dialup.h"
#include "ras/RasBackend.h"
#include "support/DialupTestSupport.h"
#include "win32/MessageBoxRecorder.h"

namespace tovisk::dialup::test {
namespace {

class DialRefusalTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDialupState();
        tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Pppd);
        tovisk::ras::SetPeersFolder(TOVISK_FIXTURES "/pppd-peers");
        // Never started: the refusal comes first.
        tovisk::ras::SetPppdProgram("/bin/true");
    }
    void TearDown() override {
        tovisk::ras::SetPppdProgram("");
        tovisk::ras::SetPeersFolder("");
        tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
        ResetDialupState();
    }

    tovisk::win32::MessageBoxRecorder m_boxes{IDOK};
};

TEST_F(DialRefusalTest, BoxNamesThePeerFileAndLine) {
    EXPECT_EQ(Dial(L"demand", L"", L""), 0);
    EXPECT_EQ(Dial(L"no-plugin", L"web", L"secret"), 0);
    EXPECT_FALSE(g_bDialing);
    const auto boxes = m_boxes.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              DialErrorText(ERROR_PEER_HAS_DEMAND) + L"\n\n" TOVISK_FIXTURES L"/pppd-peers/demand, line 6");
    EXPECT_EQ(boxes[1].text,
              DialErrorText(ERROR_PLUGIN_NEEDS_PEER_FILE) + L"\n\n" TOVISK_FIXTURES L"/pppd-peers/no-plugin");
    EXPECT_NE(boxes[1].text.find(L"plugin passwordfd.so"), std::wstring::npos);
}

}  // namespace
}  // namespace tovisk::dialup::test
