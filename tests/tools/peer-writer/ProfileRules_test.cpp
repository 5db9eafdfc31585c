/*
 * Pins down which profile requests are accepted and the exact text that accepted ones turn into,
 * all in memory and without running the helper. Single values go to the check functions, which
 * return an empty string for a good value and the reason for a bad one. Whole requests go to
 * ParseRequest, which gives either a Request or the refusal as text. The later tests turn a
 * Profile into the peer file, the chat script and the secrets lines, and read the first two back
 * into a Profile.
 */
#include "ProfileRules.h"

#include <gtest/gtest.h>

#include <variant>

#include "PeerFiles.h"
#include "Request.h"

namespace tovisk::peerwriter {
namespace {

TEST(ProfileRules, Names) {
    struct Row {
        std::string name;
        bool accepted;
    };
    // The limit is tried from both sides: 32 characters pass and 33 do not. Dots and hyphens are
    // fine inside a name, but "." and ".." alone or a leading hyphen are not, since the name
    // becomes a file name. The last row holds an accented letter as two UTF-8 bytes, so only ASCII
    // letters count.
    const Row rows[] = {
        {"three", true},
        {"O2_Pay-and.Go", true},
        {std::string(32, 'a'), true},
        {std::string(33, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../passwd", false},
        {"a/b", false},
        {"-opt", false},
        {"two words", false},
        {"name\nplugin", false},
        {"caf\xc3\xa9", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckName(row.name).empty(), row.accepted) << row.name;
    }
}

TEST(ProfileRules, AccessPointNames) {
    struct Row {
        std::string apn;
        bool accepted;
    };
    // Two limits apply, 100 characters in all and 63 for each part between dots. The 100-character
    // row passes because the dot at position 50 cuts it into parts of 50 and 49; 64 letters
    // without a dot fail although the total is well under 100.
    const Row rows[] = {
        {"internet", true},
        {"three.co.uk", true},
        {"web.vodafone.de", true},
        {"m-internet", true},
        {std::string(100, 'a').replace(50, 1, "."), true},
        {std::string(101, 'a'), false},
        {std::string(64, 'a'), false},  // a label longer than 63
        {"", false},
        {"internet ", false},
        {"internet.", false},
        {".internet", false},
        {"a..b", false},
        {"http://172.18.83.129", false},
        {"internet\"", false},
        {"internet'", false},
        {"internet\nplugin evil.so", false},
        {"internet\r", false},
        {"in_ternet", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckApn(row.apn).empty(), row.accepted) << row.apn;
    }
}

TEST(ProfileRules, Credentials) {
    struct Row {
        std::string value;
        bool accepted;
    };
    // Quotes and backslashes are refused because the value is later written between double quotes.
    // The row with the NUL byte gives its length of 8, as the string would otherwise end at "nul"
    // and be accepted.
    const Row rows[] = {
        {"", true},
        {"web", true},
        {"user@operator.net", true},
        {"two words", true},
        {"p#ss", true},
        {std::string(255, 'x'), true},
        {std::string(256, 'x'), false},
        {"web\nplugin /tmp/evil.so", false},
        {"web\rconnect /bin/sh", false},
        {"\"gg\"", false},
        {"it's", false},
        {"back\\slash", false},
        {std::string("nul\0byte", 8), false},
        {"tab\there", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckCredential("the user name", row.value).empty(), row.accepted) << row.value;
    }
    // The first argument is the name of the field as the message is to show it, so one check
    // serves the user name and the password.
    EXPECT_EQ(CheckCredential("the user name", "a\nb"), "the user name may not hold a line end");
}

TEST(ProfileRules, DeviceForms) {
    struct Row {
        const char* device;
        bool accepted;
    };
    // Only the form of the path is judged, so the accepted ports need not exist on the machine
    // running the test. ttyUSB and ttyACM need digits and nothing after them; a by-id name may not
    // be empty or climb out of its folder.
    const Row rows[] = {
        {"/dev/ttyUSB0", true},
        {"/dev/ttyUSB12", true},
        {"/dev/ttyACM0", true},
        {"/dev/serial/by-id/usb-HUAWEI_Technology_HUAWEI_Mobile-if00-port0", true},
        {"/dev/serial/by-id/usb-ZTE_Incorporated_ZTE_WCDMA_Technologies_MSM_1234-if03-port0", true},
        {"/dev/ttyUSB", false},
        {"/dev/ttyUSB0x", false},
        {"/dev/ttyS0", false},
        {"/dev/sda", false},
        {"/dev/serial/by-id/", false},
        {"/dev/serial/by-id/..", false},
        {"/dev/serial/by-id/../../sda", false},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", false},
        {"/tmp/ttyUSB0", false},
        {"ttyUSB0", false},
        {"/dev/ttyUSB0\nplugin evil.so", false},
        {"/dev/pts/3", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckDeviceForm(row.device).empty(), row.accepted) << row.device;
    }
}

Profile ThreeUk() {
    // Filled by position: name, device, access point name, user, password and whether there is a
    // password. Reordering the fields of Profile would silently mix up the strings here.
    return {"three", "/dev/ttyUSB0", "three.co.uk", "", "", false};
}

TEST(ProfileRules, RequestsThatAreRefusedWhole) {
    struct Row {
        const char* what;
        std::string input;
        const char* reason;
    };
    const std::string good = "action=write\nname=three\ndevice=/dev/ttyUSB0\napn=three.co.uk\n";
    // Each reason is a fragment of the expected message. The 5000-character user name trips the
    // limit of 4096 on the whole request, while the 300-character password stays below that and
    // trips its own limit of 255. The NUL row gives its length of 9 so that the text after the NUL
    // is kept.
    const Row rows[] = {
        {"an option smuggled after the APN",
         "action=write\nname=three\ndevice=/dev/ttyUSB0\napn=internet\nplugin=x\n",
         "unknown field \"plugin\""},
        {"connect smuggled in the user name", good + "user=web\nconnect \"/bin/sh\"\n", "has no '='"},
        {"pty smuggled with a carriage return", good + "user=web\rpty /bin/sh\n", "line end"},
        {"a field twice", good + "apn=evil\n", "comes twice"},
        {"no action", "name=three\ndevice=/dev/ttyUSB0\napn=three.co.uk\n", "action"},
        {"an unknown action", "action=chmod\nname=three\n", "action"},
        {"a slash in the name", "action=write\nname=a/b\ndevice=/dev/ttyUSB0\napn=x\n", "only letters"},
        {"a climb in the name", "action=remove\nname=../../etc/passwd\n", "only letters"},
        {"a device outside the forms", "action=write\nname=a\ndevice=/dev/sda\napn=x\n", "modem port"},
        {"an overlong request", good + "user=" + std::string(5000, 'x') + "\n", "longer than 4096"},
        {"an overlong password", good + "user=u\npassword=" + std::string(300, 'x') + "\n",
         "longer than 255"},
        {"a NUL byte", good + std::string("user=a\0b\n", 9), "NUL"},
        {"a password without a user", good + "password=pw\n", "needs the plan's user name"},
        {"overwrite neither yes nor no", good + "overwrite=1\n", "overwrite"},
    };
    for (const Row& row : rows) {
        auto parsed = ParseRequest(row.input);
        // This must be an ASSERT: std::get on the next line throws when the variant holds a
        // Request instead.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row.what;
        EXPECT_NE(std::get<std::string>(parsed).find(row.reason), std::string::npos)
            << row.what << ": " << std::get<std::string>(parsed);
    }
}

TEST(ProfileRules, RequestWithPlanCredentials) {
    auto parsed = ParseRequest(
        "action=write\nname=o2\ndevice=/dev/ttyUSB0\napn=mobile.o2.co.uk\nuser=o2web\n"
        "password=password\noverwrite=yes\n");
    // The message after << is evaluated only when the check fails, which is when the variant does
    // hold a string.
    ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << std::get<std::string>(parsed);
    const Request& request = std::get<Request>(parsed);
    EXPECT_EQ(request.action, Action::Write);
    EXPECT_TRUE(request.overwrite);
    EXPECT_EQ(request.profile.user, "o2web");
    // No field of the request says this directly; it follows from the password line being there.
    EXPECT_TRUE(request.profile.hasPassword);
}

TEST(PeerFiles, PeerFileAndChatScript) {
    Profile profile = ThreeUk();
    // Compared as a whole, so any change to the options, their order or the line breaks shows up
    // here. With no user in the profile there are no user and remotename lines.
    EXPECT_EQ(PeerFileText(profile),
              "# Written by the Tovisk new-profile assistant\n"
              "/dev/ttyUSB0\n460800\nmodem crtscts lock\nnoauth\n"
              "defaultroute replacedefaultroute usepeerdns noipdefault\nplugin passwordfd.so\n"
              "connect \"/usr/sbin/chat -v -s -f /etc/chatscripts/three\"\n");
    const std::string chat = ChatScriptText(profile);
    EXPECT_TRUE(IsWrittenByAssistant(chat));
    // The command is wrapped in single quotes because it contains double quotes of its own.
    EXPECT_NE(chat.find("OK 'AT+CGDCONT=1,\"IP\",\"three.co.uk\"'\n"), std::string::npos);
    EXPECT_NE(chat.find("OK ATD*99#\n"), std::string::npos);

    profile.user = "o2web";
    profile.password = "password";
    profile.hasPassword = true;
    const std::string peer = PeerFileText(profile);
    // remotename is the profile's name, the same word as the second column of its secrets line,
    // which is how pppd finds the password meant for this profile.
    EXPECT_NE(peer.find("user \"o2web\"\nremotename three\n"), std::string::npos);
    EXPECT_EQ(peer.find("\"password\""), std::string::npos);
}

TEST(PeerFiles, SecretsKeepOtherLinesAndReplaceTheProfilesBlock) {
    Profile profile = ThreeUk();
    profile.user = "web";
    profile.password = "pw";
    profile.hasPassword = true;
    const std::string others = "# Secrets for authentication using PAP\n\"alice\" * \"secret\"\n";
    const std::string written = SecretsText(others, "three", &profile);
    EXPECT_EQ(written, others + "# tovisk profile three\n\"web\" \"three\" \"pw\"\n");
    profile.password = "new";
    // Feeding the earlier result back in with a new password must replace the block, not add a
    // second one below it.
    EXPECT_EQ(SecretsText(written, "three", &profile),
              others + "# tovisk profile three\n\"web\" \"three\" \"new\"\n");
    // A null profile means removal: the block goes and the other lines come back exactly as they
    // were.
    EXPECT_EQ(SecretsText(written, "three", nullptr), others);
    // Another profile's block, and a file without a final line end, are kept.
    EXPECT_EQ(SecretsText(written + "# tovisk profile o2\n\"o2web\" \"o2\" \"password\"", "three", nullptr),
              others + "# tovisk profile o2\n\"o2web\" \"o2\" \"password\"\n");
    // A typed-password profile writes no secrets.
    profile.hasPassword = false;
    EXPECT_EQ(SecretsText(others, "three", &profile), others);
}

TEST(PeerFiles, AWrittenProfileReadsBack) {
    Profile profile = ThreeUk();
    profile.user = "web";
    // Both texts are needed, since the device and the user stand in the peer file and the access
    // point name in the chat script.
    const std::optional<Profile> read = ReadWrittenProfile(PeerFileText(profile), ChatScriptText(profile));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->device, "/dev/ttyUSB0");
    EXPECT_EQ(read->apn, "three.co.uk");
    EXPECT_EQ(read->user, "web");
    // A peer file without the assistant's mark gives no profile at all, even though its device
    // line could be read. An empty chat script, below, has the same effect.
    EXPECT_FALSE(ReadWrittenProfile("/dev/ttyUSB0\n", ChatScriptText(profile)).has_value());
    EXPECT_FALSE(ReadWrittenProfile(PeerFileText(profile), "").has_value());
}

TEST(PeerFiles, OnlyTheMarkOnItsOwnLineCounts) {
    // The mark must be the whole first line. Further words on that line, or another line ahead of
    // it, make the file someone else's, and so does an empty file.
    EXPECT_TRUE(IsWrittenByAssistant("# Written by the Tovisk new-profile assistant\n/dev/ttyUSB0\n"));
    EXPECT_FALSE(IsWrittenByAssistant("# Written by the Tovisk new-profile assistant, not\n"));
    EXPECT_FALSE(IsWrittenByAssistant("/dev/ttyUSB0\n# Written by the Tovisk new-profile assistant\n"));
    EXPECT_FALSE(IsWrittenByAssistant(""));
}

}  // namespace
}  // namespace tovisk::peerwriter
