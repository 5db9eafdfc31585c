#include "ras/detail/Peers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ras/RasBackend.h"
#include "support/RasTestSupport.h"

namespace tovisk::ras::detail {
namespace {

struct NameCase {
    const char* name;
    bool plain;
    bool entry;
};

class EntryNameTest : public testing::TestWithParam<NameCase> {};

// Outside input (an entry name) must not change which file pppd reads or read to it as an option.
TEST_P(EntryNameTest, OnlyPlainFileNamesAreEntries) {
    EXPECT_EQ(IsPlainEntryName(GetParam().name), GetParam().plain);
    EXPECT_EQ(IsPhonebookEntryName(GetParam().name), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameTest,
    testing::Values(NameCase{"provider", true, true}, NameCase{"Home Internet", true, true},
                    NameCase{"e160-3g", true, true}, NameCase{"Mobilfunk \xC3\xBC", true, true},
                    NameCase{"", false, false}, NameCase{"../../etc/shadow", false, false},
                    NameCase{"peers/provider", false, false}, NameCase{"a..b", false, false},
                    NameCase{"-detach", false, false}, NameCase{".provider", false, false},
                    NameCase{"provider\nnodetach", false, false}, NameCase{"tab\there", false, false},
                    NameCase{"del\x7f", false, false}, NameCase{"provider~", true, false},
                    NameCase{"provider.swp", true, false}, NameCase{"provider.bak", true, false},
                    NameCase{"provider.dpkg-old", true, false}, NameCase{"provider.orig", true, false}));

TEST(ListPeers, GivesSortedPeerFilesWithoutLeftoversOrFolders) {
    std::vector<std::string> names;
    ASSERT_EQ(ListPeers(TOVISK_FIXTURES "/dialup-peers", names), 0u);
    EXPECT_EQ(names, (std::vector<std::string>{"Home Internet", "Mobile Broadband", "Work APN"}));
}

TEST(ListPeers, EmptyFolderHasNoEntries) {
    tovisk::ras::test::TempFolder folder;
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(ListPeers(folder.Path().string(), names), 0u);
    EXPECT_TRUE(names.empty());
}

TEST(ListPeers, MissingFolderCannotBeOpened) {
    tovisk::ras::test::TempFolder folder;
    std::vector<std::string> names;
    EXPECT_EQ(ListPeers((folder.Path() / "absent").string(), names), ERROR_CANNOT_OPEN_PHONEBOOK);
}

TEST(PppdArguments, SystemPeersAreCalledByName) {
    const PppdDial dial{"/usr/sbin/pppd", "/etc/ppp/peers", "provider", "web user", 3};
    const std::vector<std::string> expected{"/usr/sbin/pppd", "call",   "provider",      "nodetach",   "user",
                                            "web user",       "plugin", "passwordfd.so", "passwordfd", "3"};
    EXPECT_EQ(PppdArguments(dial), expected);
}

// `call` would read /etc/ppp/peers whatever folder the phonebook was listed from.
TEST(PppdArguments, OtherFoldersNameThePeerFileByPath) {
    tovisk::ras::test::TempFolder folder;
    const PppdDial dial{"pppd", folder.Path().string(), "Home Internet", "web", 3};
    const std::vector<std::string> arguments = PppdArguments(dial);
    ASSERT_GE(arguments.size(), 3u);
    EXPECT_EQ(arguments[1], "file");
    EXPECT_EQ(arguments[2], folder.Path().string() + "/Home Internet");
}

TEST(PeersFolder, RelativeFolderBecomesAbsolute) {
    tovisk::ras::SetPeersFolder("some/peers");
    const std::string folder = PeersFolder();
    tovisk::ras::SetPeersFolder("");
    EXPECT_EQ(folder, (std::filesystem::current_path() / "some/peers").string());
    EXPECT_EQ(PeersFolder(), "/etc/ppp/peers");
}

}  // namespace
}  // namespace tovisk::ras::detail
