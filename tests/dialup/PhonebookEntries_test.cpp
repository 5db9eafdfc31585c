// Loading the phonebook on both version paths, against both dial-up backends.
#include "dialup/PhonebookEntries.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "dialup/Dialup.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "support/DialupTestSupport.h"
#include "win32/Kernel.h"

namespace tovisk::dialup::test {
namespace {

using tovisk::ras::BackendKind;

// Looked for in the work folder's log. With an empty phonebook it tells the two version paths
// apart: it must appear for major version 6 and stay absent for 5.
constexpr const char* kNoEntries = "Warning : There were no Address book entries found\n";

struct LoadCase {
    BackendKind backend;
    DWORD majorVersion;
};

// Googletest accepts only letters, digits and underscores here and needs a different name for each
// case, so both fields go in, as in "PppdVersion6".
std::string Name(const testing::TestParamInfo<LoadCase>& info) {
    return std::string(info.param.backend == BackendKind::Pppd ? "Pppd" : "Simulated") + "Version" +
           std::to_string(info.param.majorVersion);
}

class PhonebookLoadTest : public testing::TestWithParam<LoadCase> {
protected:
    // Backend and reported version are settings outside the fixture that Load depends on, so they
    // are chosen before a test body runs.
    void SetUp() override {
        ResetDialupState();
        tovisk::ras::SelectBackend(GetParam().backend);
        tovisk::win32::SetReportedVersion(GetParam().majorVersion, 1);
        tovisk::ras::sim::Reset();
    }
    // Puts version 6.1 back so that a case run as version 5 doesn't change the path taken by later
    // tests.
    void TearDown() override {
        tovisk::win32::SetReportedVersion(6, 1);
        tovisk::ras::sim::Reset();
        tovisk::ras::SetPeersFolder("");
        ResetDialupState();
    }

    // The three entries of the fixture, in the service's order.
    void UseThreeEntries() {
        // Both backends get the same three names whichever one is selected, so one test body
        // serves all four cases.
        tovisk::ras::sim::SetEntries({L"Home Internet", L"Mobile Broadband", L"Work APN"});
        tovisk::ras::SetPeersFolder(TOVISK_FIXTURES "/dialup-peers");
    }
    void UseNoEntries() {
        tovisk::ras::sim::SetEntries({});
        tovisk::ras::SetPeersFolder(m_work.Path().c_str());
    }
    // True for the cases with major version 6, false for those with 5.
    bool SizeQueryPath() const { return GetParam().majorVersion > 5; }

    WorkFolder m_work;
    OwnerWindow m_owner;
    CPhonebookEntries m_entries;
};

TEST_P(PhonebookLoadTest, ThreeEntriesInTheServicesOrder) {
    UseThreeEntries();
    EXPECT_EQ(m_entries.Load(m_owner.Wnd()), 1);
    EXPECT_EQ(g_pDialOwner.load(), m_owner.Wnd());
    ASSERT_EQ(m_entries.GetCount(), 3);
    EXPECT_EQ(m_entries.GetName(0), L"Home Internet");
    EXPECT_EQ(m_entries.GetName(1), L"Mobile Broadband");
    EXPECT_EQ(m_entries.GetName(2), L"Work APN");
    // With three entries the valid indexes are 0 to 2. One past the end and a negative index must
    // both give an empty name.
    EXPECT_EQ(m_entries.GetName(3), L"");
    EXPECT_EQ(m_entries.GetName(-1), L"");
    EXPECT_EQ(m_work.Log().find(kNoEntries), std::string::npos);
}

TEST_P(PhonebookLoadTest, NoEntriesFailOnlyOnTheSizeQueryPath) {
    UseNoEntries();
    // Version 6 must return 0 and version 5 must return 1, though the list is empty in both.
    EXPECT_EQ(m_entries.Load(m_owner.Wnd()), SizeQueryPath() ? 0 : 1);
    EXPECT_EQ(m_entries.GetCount(), 0);
    EXPECT_EQ(m_entries.GetName(0), L"");
    EXPECT_EQ(m_work.Log().find(kNoEntries) != std::string::npos, SizeQueryPath());
}

TEST_P(PhonebookLoadTest, ReloadReplacesTheList) {
    UseThreeEntries();
    ASSERT_EQ(m_entries.Load(m_owner.Wnd()), 1);
    UseNoEntries();
    // The result isn't checked because it differs by path, 0 or 1. Either way, none of the three
    // earlier names may remain.
    m_entries.Load(m_owner.Wnd());
    EXPECT_EQ(m_entries.GetCount(), 0);
    EXPECT_EQ(m_entries.GetName(0), L"");
}

INSTANTIATE_TEST_SUITE_P(Backends, PhonebookLoadTest,
                         testing::Values(LoadCase{BackendKind::Simulated, 6},
                                         LoadCase{BackendKind::Simulated, 5}, LoadCase{BackendKind::Pppd, 6},
                                         LoadCase{BackendKind::Pppd, 5}),
                         Name);

// The older path asks with a buffer of one record: one entry fits it at the first call.
TEST(PhonebookLoad, OneEntryFitsTheFirstBufferOfTheOlderPath) {
    ResetDialupState();
    WorkFolder work;
    tovisk::ras::SelectBackend(BackendKind::Simulated);
    tovisk::ras::sim::SetEntries({L"Demo Internet"});
    tovisk::win32::SetReportedVersion(5, 1);
    CPhonebookEntries entries;
    EXPECT_EQ(entries.Load(nullptr), 1);
    // Version and simulator are restored before the ASSERT, which leaves the test at once when it
    // fails. The checks below therefore read what the object kept from Load.
    tovisk::win32::SetReportedVersion(6, 1);
    tovisk::ras::sim::Reset();
    ASSERT_EQ(entries.GetCount(), 1);
    EXPECT_EQ(entries.GetName(0), L"Demo Internet");
}

// A phonebook that cannot be read at all fails on both paths.
TEST(PhonebookLoad, UnreadablePhonebookFails) {
    ResetDialupState();
    WorkFolder work;
    tovisk::ras::SelectBackend(BackendKind::Pppd);
    // Nothing here creates this subfolder, so the path names a folder that doesn't exist, unlike
    // the existing folder in UseNoEntries.
    tovisk::ras::SetPeersFolder((work.Path() / "absent").c_str());
    for (const DWORD major : {6u, 5u}) {
        tovisk::win32::SetReportedVersion(major, 1);
        // A new object in each round, so a count of 0 can't come from the round before.
        CPhonebookEntries entries;
        EXPECT_EQ(entries.Load(nullptr), 0) << major;
        EXPECT_EQ(entries.GetCount(), 0);
    }
    tovisk::win32::SetReportedVersion(6, 1);
    tovisk::ras::SetPeersFolder("");
}

}  // namespace
}  // namespace tovisk::dialup::test
