/*
 * Follows an entry name on its way to pppd's command line: whether it may name a peer file,
 * whether the phonebook shows it, which arguments it becomes, and when the dial is refused
 * beforehand. What was read from the peer file comes in as optional PeerFacts, where no value
 * means that the file could not be read, and such a dial still goes ahead. Results come back as
 * error codes with text in out parameters, which have to be overwritten even when there is nothing
 * to say. The peers folder is a setting of the whole process, so the test that changes it puts it
 * back.
 */
#include "ras/detail/Peers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ras/RasBackend.h"
#include "support/RasTestSupport.h"

namespace tovisk::ras::detail {
namespace {

// The two verdicts differ on purpose. A plain name is one that may be put into a path, while an
// entry is also worth showing, so a backup copy is plain but not an entry.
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

// Slashes, "..", a leading dash or dot, and control characters including 0x7f fail both tests;
// "a..b" is refused although it leads nowhere. Blanks and UTF-8 bytes above 0x7f pass. Leftovers
// of editors and of the package manager fail just the second.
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
    // The name put in beforehand shows that the list is replaced, not added to.
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(ListPeers(folder.Path().string(), names), 0u);
    EXPECT_TRUE(names.empty());
}

TEST(ListPeers, MissingFolderCannotBeOpened) {
    tovisk::ras::test::TempFolder folder;
    std::vector<std::string> names;
    // A folder that is missing is an error, unlike an empty one, which gives 0 and no names.
    EXPECT_EQ(ListPeers((folder.Path() / "absent").string(), names), ERROR_CANNOT_OPEN_PHONEBOOK);
}

TEST(PppdArguments, OnlyOptionsACallerWhoIsNotRootMayGive) {
    const PeerFacts readme{.loadsPasswordFd = true};
    const std::vector<std::string> options{
        "nodetach", "nopersist",        "logfd", "1", "ipparam", "tovisk", "lcp-echo-interval",
        "30",       "lcp-echo-failure", "4"};
    // The fixed options stand between the peer file and the user's part. The head is taken by
    // value because it is extended and returned.
    const auto with = [&options](std::vector<std::string> head, std::vector<std::string> tail) {
        head.insert(head.end(), options.begin(), options.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::string pppd = "/usr/sbin/pppd";
    // "web user" stays one argument in spite of its blank, as the list is not put through a shell.
    // The flag asks for passwordfd, and 3 is the descriptor that pppd shall read.
    EXPECT_EQ(PppdArguments({pppd, "/etc/ppp/peers", "three", "web user", true, 3}, readme),
              with({pppd, "call", "three"}, {"user", "web user", "passwordfd", "3"}));
    // Empty fields leave the peer file's user and pppd's secrets files in force.
    EXPECT_EQ(PppdArguments({pppd, "/etc/ppp/peers", "three", "", false, 3}, readme),
              with({pppd, "call", "three"}, {}));
    // Without facts the dial is still built; the user typed here goes along, and no passwordfd
    // since there is no password.
    EXPECT_EQ(PppdArguments({pppd, "/etc/ppp/peers", "three", "web", false, 3}, std::nullopt),
              with({pppd, "call", "three"}, {"user", "web"}));
    // pppd treats plugin as a privileged option, so the plugin that provides passwordfd has to be
    // loaded by the peer file itself.
    for (const std::string& argument : PppdArguments({pppd, "/etc/ppp/peers", "x", "u", true, 3}, readme)) {
        EXPECT_NE(argument, "plugin");
    }
}

TEST(PppdArguments, PeerFilesOwnEchoSettingsStay) {
    const std::vector<std::string> arguments =
        PppdArguments({"pppd", "/etc/ppp/peers", "x", "", false, 3}, PeerFacts{.setsEchoFailure = true});
    // The interval is still given, but a failure count on the command line would come after the
    // peer file and override its own.
    EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "lcp-echo-interval"), 1);
    EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "lcp-echo-failure"), 0);
}

// `call` would read /etc/ppp/peers whatever folder the phonebook was listed from.
TEST(PppdArguments, OtherFoldersNameThePeerFileByPath) {
    tovisk::ras::test::TempFolder folder;
    const PppdDial dial{"pppd", folder.Path().string(), "Home Internet", "web", true, 3};
    const std::vector<std::string> arguments = PppdArguments(dial, std::nullopt);
    ASSERT_GE(arguments.size(), 3u);
    EXPECT_EQ(arguments[1], "file");
    EXPECT_EQ(arguments[2], folder.Path().string() + "/Home Internet");
}

// A stick that came up under other numbers is dialled on its modem port as it is now.
TEST(DeviceInPlaceOf, OnlyAMissingDeviceIsReplaced) {
    tovisk::ras::test::TempFolder folder;
    const std::string present = (folder.Path() / "ttyUSB3").string();
    std::ofstream(present) << "";
    const std::string missing = (folder.Path() / "ttyUSB0").string();
    std::string note;
    // Replacement needs three things at once: a device named in the peer file, no such device
    // present, and a known modem port.
    EXPECT_EQ(DeviceInPlaceOf(PeerFacts{.device = missing}, present, note), present);
    EXPECT_EQ(note, "Dialing on " + present + ", the stick's modem port: the peer file's " + missing +
                        " does not exist");
    // Each row takes one condition away: the device exists, no port is known, the file names no
    // device, or the file was not read. Then both the result and the note stay empty.
    for (const auto& [facts, port] :
         {std::pair{std::optional<PeerFacts>{PeerFacts{.device = present}}, missing},
          std::pair{std::optional<PeerFacts>{PeerFacts{.device = missing}}, std::string()},
          std::pair{std::optional<PeerFacts>{PeerFacts{}}, present},
          std::pair{std::optional<PeerFacts>{}, present}}) {
        note.clear();
        EXPECT_EQ(DeviceInPlaceOf(facts, port, note), "");
        EXPECT_EQ(note, "");
    }
    PppdDial dial{"pppd", "/etc/ppp/peers", "three", "", false, 3};
    dial.device = present;
    // The replacement stands last, after the peer file has been named, so that it takes the place
    // of the file's device.
    EXPECT_EQ(PppdArguments(dial, std::nullopt).back(), present);
}

// One dial with its outcome: error 0 lets it go ahead, and detail is then empty. The root field is
// passed in, so both answers can be tested under one account.
struct RefusalCase {
    const char* name;
    const char* folder;
    bool password;
    std::optional<PeerFacts> facts;
    bool root;
    DWORD error;
    const char* detail;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class RefuseDialTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefuseDialTest, SaysWhatToMend) {
    const RefusalCase& row = GetParam();
    const PppdDial dial{"pppd", row.folder, "three", "web", row.password, 3};
    // Rows that are not refused expect an empty detail, so RefuseDial must clear this text as well
    // as set it.
    std::string detail = "stale";
    EXPECT_EQ(RefuseDial(dial, row.facts, row.root, detail), row.error);
    EXPECT_EQ(detail, row.detail);
}

const PeerFacts kWithPlugin{.loadsPasswordFd = true};
const PeerFacts kNoPlugin{};
const PeerFacts kDemand{.loadsPasswordFd = true, .demandLine = 6};

// The missing plugin matters just when there is a password to hand over, a foreign folder just for
// a caller who is not root, and demand is refused even to root.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefuseDialTest,
    testing::Values(RefusalCase{"readme", "/etc/ppp/peers", true, kWithPlugin, false, 0, ""},
                    RefusalCase{"pppconfig", "/etc/ppp/peers", false, kNoPlugin, false, 0, ""},
                    RefusalCase{"no_plugin", "/etc/ppp/peers", true, kNoPlugin, false,
                                ERROR_PLUGIN_NEEDS_PEER_FILE, "/etc/ppp/peers/three"},
                    RefusalCase{"demand", "/etc/ppp/peers", false, kDemand, true, ERROR_PEER_HAS_DEMAND,
                                "/etc/ppp/peers/three, line 6"},
                    // pppd reads what the caller cannot; its own refusal then tells.
                    RefusalCase{"unreadable", "/etc/ppp/peers", true, std::nullopt, false, 0, ""},
                    RefusalCase{"other_folder", "/home/me/peers", false, kWithPlugin, false,
                                ERROR_PEERS_FOLDER_NEEDS_ROOT, "/home/me/peers"},
                    RefusalCase{"other_folder_root", "/home/me/peers", false, kWithPlugin, true, 0, ""}));

TEST(PeersFolder, RelativeFolderBecomesAbsolute) {
    tovisk::ras::SetPeersFolder("some/peers");
    const std::string folder = PeersFolder();
    // The folder is reset before the checks, so a failed one cannot leave it changed for the tests
    // that follow. The empty string brings back the default.
    tovisk::ras::SetPeersFolder("");
    EXPECT_EQ(folder, (std::filesystem::current_path() / "some/peers").string());
    EXPECT_EQ(PeersFolder(), "/etc/ppp/peers");
}

}  // namespace
}  // namespace tovisk::ras::detail
