// The helper itself, run as a program: its test build writes under a folder of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

// POSIX leaves it to the program to declare this. It is handed to the helper so that it runs in
// the test's own environment.
extern char** environ;

namespace {

struct HelperRun {
    // The raw value from waitpid, not an exit code; ExitCode turns it into one. It stays -1 when
    // the helper could not be started.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care about the difference ask fs::exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
    // The stream is a temporary, closed and flushed at the end of this statement, before the mode
    // is set. Setting the mode explicitly keeps the umask out of the result.
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// Gives each test a root folder of its own that looks like a small system: peers, chat scripts,
// secrets and devices. A test sends requests through Helper, then looks at the exit code, the
// messages and the files left under the root.
class PeerWriter : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the X characters, so this must be an array that
        // can be changed and not a pointer to a literal.
        char pattern[] = "/tmp/peer-writer-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "etc/ppp/peers");
        fs::create_directories(m_root / "etc/chatscripts");
        fs::create_directories(m_root / "dev/serial/by-id");
        // Stand-ins for the stick's ports: links to a character device the test may name.
        fs::create_symlink("/dev/null", m_root / "dev/ttyUSB0");
        fs::create_symlink("/dev/null", m_root / "dev/serial/by-id/usb-HUAWEI_Mobile-if00-port0");
        // A plain file with the name of a port, for the request that must be refused because its
        // device is no device.
        WriteFile(m_root / "dev/ttyUSB1", "not a device");
        WriteFile(m_root / "etc/ppp/pap-secrets", m_papSecrets, fs::perms(0600));
        // A peer file without the assistant's mark, which the helper must neither replace nor
        // remove.
        WriteFile(m_root / "etc/ppp/peers/provider", "/dev/modem\n", fs::perms(0640));
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Runs a program to its end with the given input and collects what it printed. Files stand in
    // for pipes, so the helper cannot block on a full pipe while the test waits for it.
    HelperRun RunHelper(const std::string& program, std::vector<std::string> arguments,
                        const std::string& input) {
        // These three lie beside the root, not in it, so Snapshot never sees them: a root of
        // /tmp/x has its input in /tmp/x.in.
        const fs::path in = m_root.string() + ".in";
        const fs::path out = m_root.string() + ".out";
        const fs::path err = m_root.string() + ".err";
        WriteFile(in, input);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // By convention the first argument is the program itself. It is inserted before any
        // pointers are taken, because inserting moves the strings.
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        pid_t pid = 0;
        HelperRun run;
        // posix_spawn returns 0 on success and an error number otherwise. On failure no process
        // exists to wait for, and the status keeps its -1.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            waitpid(pid, &run.status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        // Read only after waitpid has returned, when the helper can write no more.
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    HelperRun Helper(const std::string& input) {
        // The test build accepts --root and puts it in front of the paths it works on, while its
        // messages go on naming them as /etc/....
        return RunHelper(TOVISK_PEER_WRITER_TEST, {"--root", m_root}, input);
    }

    // Every entry under the root with its kind, mode and content, to tell that nothing changed.
    std::map<std::string, std::string> Snapshot() const {
        // Keyed by the path relative to the root and sorted by the map, so two snapshots compare
        // equal whatever order the folder is read in.
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            // Looks at the link itself rather than what it points to, so a link replaced by a file
            // shows up as a change.
            const fs::file_status status = fs::symlink_status(entry.path());
            std::string value = std::to_string(static_cast<int>(status.type())) + " " +
                                std::to_string(static_cast<int>(status.permissions()));
            if (fs::is_symlink(status)) {
                // For a link only the target's name is kept. The target is not read, which matters
                // for links that lead out of the root or to nothing.
                value += " -> " + fs::read_symlink(entry.path()).string();
            } else if (fs::is_regular_file(status)) {
                value += " " + ReadFile(entry.path());
            }
            entries[fs::relative(entry.path(), m_root).string()] = value;
        }
        return entries;
    }

    fs::path m_root;
    // SetUp writes this text to the file, and later checks compare against it to show that other
    // users' lines are untouched.
    const std::string m_papSecrets = "# Secrets for authentication using PAP\n\"alice\" * \"secret\"\n";
};

// A complete request without the optional fields. It ends with a line end so that tests can append
// further fields to it.
const std::string kThree = "action=write\nname=three\ndevice=/dev/ttyUSB0\napn=three.co.uk\n";

int ExitCode(const HelperRun& run) {
    // A helper ended by a signal, or never started, gives -1, which matches none of the codes the
    // tests expect.
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

TEST_F(PeerWriter, WritesThePeerFileAndChatScript) {
    const HelperRun run = Helper(kThree);
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    // The message names the paths as they would be on a real system, without the test's root.
    EXPECT_EQ(run.out, "tovisk-peer-writer: wrote /etc/ppp/peers/three and /etc/chatscripts/three\n");
    const std::string peer = ReadFile(m_root / "etc/ppp/peers/three");
    EXPECT_TRUE(peer.starts_with("# Written by the Tovisk new-profile assistant\n/dev/ttyUSB0\n")) << peer;
    EXPECT_NE(ReadFile(m_root / "etc/chatscripts/three").find("\"three.co.uk\""), std::string::npos);
    EXPECT_EQ(fs::status(m_root / "etc/ppp/peers/three").permissions(), fs::perms(0640));
    // No plan password: the secrets stay as they were, and no temporary file is left.
    EXPECT_EQ(ReadFile(m_root / "etc/ppp/pap-secrets"), m_papSecrets);
    EXPECT_FALSE(fs::exists(m_root / "etc/ppp/chap-secrets"));
    // The name a temporary copy of the peer file would have; one left behind would clutter the
    // peers folder.
    EXPECT_FALSE(fs::exists(m_root / "etc/ppp/peers/.three.tovisk-new"));
}

TEST_F(PeerWriter, PlanCredentialsGoToBothSecretsFilesPrivately) {
    const HelperRun run = Helper(
        "action=write\nname=o2\ndevice=/dev/serial/by-id/usb-HUAWEI_Mobile-if00-port0\n"
        "apn=mobile.o2.co.uk\nuser=o2web\npassword=password\n");
    ASSERT_EQ(ExitCode(run), 0) << run.err;
    // A comment line names the profile, so that its block can be found again; the line below it
    // holds the user, the profile name and the password.
    const std::string block = "# tovisk profile o2\n\"o2web\" \"o2\" \"password\"\n";
    // The block goes after the existing lines. chap-secrets did not exist before, so below it must
    // hold the block and nothing else.
    EXPECT_EQ(ReadFile(m_root / "etc/ppp/pap-secrets"), m_papSecrets + block);
    EXPECT_EQ(ReadFile(m_root / "etc/ppp/chap-secrets"), block);
    for (const char* file : {"etc/ppp/pap-secrets", "etc/ppp/chap-secrets"}) {
        EXPECT_EQ(fs::status(m_root / file).permissions(), fs::perms(0600)) << file;
    }
    // The password belongs in the secrets files only, not in the peer file.
    EXPECT_EQ(ReadFile(m_root / "etc/ppp/peers/o2").find("\"password\""), std::string::npos);

    // Removed again: its files and its secrets block go, everything else stays.
    const HelperRun removed = Helper("action=remove\nname=o2\n");
    ASSERT_EQ(ExitCode(removed), 0) << removed.err;
    EXPECT_FALSE(fs::exists(m_root / "etc/ppp/peers/o2"));
    EXPECT_FALSE(fs::exists(m_root / "etc/chatscripts/o2"));
    EXPECT_EQ(ReadFile(m_root / "etc/ppp/pap-secrets"), m_papSecrets);
    EXPECT_EQ(ReadFile(m_root / "etc/ppp/chap-secrets"), "");
}

TEST_F(PeerWriter, ReplacesItsOwnProfileOnlyWhenAsked) {
    ASSERT_EQ(ExitCode(Helper(kThree)), 0);
    const auto before = Snapshot();
    // The same request once more, without overwrite=yes: being identical does not make it
    // acceptable.
    const HelperRun again = Helper(kThree);
    EXPECT_EQ(ExitCode(again), 1);
    EXPECT_EQ(again.err,
              "tovisk-peer-writer: refused: /etc/ppp/peers/three exists already; nothing was written\n");
    EXPECT_EQ(Snapshot(), before);

    // The access point name differs from the first request, so finding the new one proves that the
    // chat script was really rewritten.
    const HelperRun replaced =
        Helper("action=write\nname=three\ndevice=/dev/ttyUSB0\napn=3internet\noverwrite=yes\n");
    ASSERT_EQ(ExitCode(replaced), 0) << replaced.err;
    EXPECT_NE(ReadFile(m_root / "etc/chatscripts/three").find("\"3internet\""), std::string::npos);
}

// Every refusal names its reason and leaves the folder exactly as it was.
TEST_F(PeerWriter, RefusesHostileInputAndWritesNothing) {
    // The target of both links does not exist. A check that follows links would report that
    // nothing is there, and writing would then create the target outside the root.
    fs::create_symlink("/tmp/elsewhere", m_root / "etc/ppp/peers/linked");
    fs::create_symlink("/tmp/elsewhere", m_root / "etc/chatscripts/chatlink");
    struct Row {
        const char* what;
        std::string input;
        const char* reason;
    };
    // Each row breaks one rule and is otherwise acceptable, so the reason found must be its own.
    // The symlink rows say overwrite=yes, for example, so that "exists already" cannot be what
    // stops them.
    const Row rows[] = {
        {"plugin smuggled after the APN",
         "action=write\nname=a\ndevice=/dev/ttyUSB0\napn=internet\nplugin /tmp/x.so\n", "has no '='"},
        {"connect smuggled in the user name", kThree + "user=web\rconnect /bin/sh\n", "line end"},
        {"pty smuggled as a field", kThree + "pty=/bin/sh\n", "unknown field \"pty\""},
        {"../ in the name", "action=write\nname=../x\ndevice=/dev/ttyUSB0\napn=internet\n", "only letters"},
        {"a slash in the name", "action=write\nname=peers/x\ndevice=/dev/ttyUSB0\napn=internet\n",
         "only letters"},
        {"a symlink at the peer file",
         "action=write\nname=linked\ndevice=/dev/ttyUSB0\napn=internet\noverwrite=yes\n",
         "/etc/ppp/peers/linked is a symbolic link"},
        {"a symlink at the chat script",
         "action=write\nname=chatlink\ndevice=/dev/ttyUSB0\napn=internet\noverwrite=yes\n",
         "/etc/chatscripts/chatlink is a symbolic link"},
        {"a device outside the forms", "action=write\nname=a\ndevice=/dev/sda\napn=internet\n",
         "modem port must be"},
        {"a device that is no device", "action=write\nname=a\ndevice=/dev/ttyUSB1\napn=internet\n",
         "not a character device"},
        {"a device that is not there", "action=write\nname=a\ndevice=/dev/ttyACM7\napn=internet\n",
         "does not exist"},
        {"an overlong name",
         "action=write\nname=" + std::string(33, 'n') + "\ndevice=/dev/ttyUSB0\napn=internet\n",
         "longer than 32"},
        {"an overlong APN", "action=write\nname=a\ndevice=/dev/ttyUSB0\napn=" + std::string(101, 'a') + "\n",
         "longer than 100"},
        {"a quote in the password", kThree + "user=u\npassword=a\"b\n", "quotes"},
        {"a file the assistant did not write",
         "action=write\nname=provider\ndevice=/dev/ttyUSB0\napn=x\noverwrite=yes\n",
         "was not written by this assistant"},
        {"removing a file the assistant did not write", "action=remove\nname=provider\n",
         "was not written by this assistant"},
        {"removing through a symlink", "action=remove\nname=linked\n", "is a symbolic link"},
        {"removing a profile that is not there", "action=remove\nname=absent\n", "does not exist"},
        {"an empty request", "", "action"},
    };
    // Taken after the two links are in place. One snapshot serves all rows, because each refusal
    // must leave the root as it found it.
    const auto before = Snapshot();
    for (const Row& row : rows) {
        const HelperRun run = Helper(row.input);
        EXPECT_EQ(ExitCode(run), 1) << row.what;
        EXPECT_TRUE(run.err.starts_with("tovisk-peer-writer: refused: ")) << row.what << ": " << run.err;
        // Checking the reason as well as the exit code catches a request that is refused, but by
        // the wrong rule.
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << row.what << ": " << run.err;
        EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << row.what;
        EXPECT_EQ(Snapshot(), before) << row.what;
    }
    // Confirms that nothing was created through the links, which a snapshot of the root could not
    // show.
    EXPECT_FALSE(fs::exists("/tmp/elsewhere"));
}

TEST_F(PeerWriter, ASymlinkedSecretsFileIsRefused) {
    fs::remove(m_root / "etc/ppp/pap-secrets");
    // Neither the test nor Snapshot opens the target; only its name is recorded.
    fs::create_symlink("/etc/shadow", m_root / "etc/ppp/pap-secrets");
    const auto before = Snapshot();
    // The credentials are needed to reach this check, since a request without a plan password
    // leaves the secrets files alone.
    const HelperRun run = Helper(kThree + "user=u\npassword=p\n");
    EXPECT_EQ(ExitCode(run), 1);
    EXPECT_NE(run.err.find("/etc/ppp/pap-secrets is a symbolic link"), std::string::npos) << run.err;
    // The peer file and the chat script must be missing too: a bad secrets file has to stop the
    // request before its other files are written.
    EXPECT_EQ(Snapshot(), before);
}

// The installed helper has no way to be pointed elsewhere.
TEST_F(PeerWriter, TheInstalledHelperTakesNoOptions) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--root", m_root}, std::vector<std::string>{"--help"}}) {
        // The request on standard input is a valid one, so the arguments alone can be the cause of
        // the refusal. It has exit code 2, apart from the 1 of a refused profile.
        const HelperRun run = RunHelper(TOVISK_PEER_WRITER, arguments, kThree);
        EXPECT_EQ(ExitCode(run), 2);
        EXPECT_EQ(run.err, "tovisk-peer-writer: takes no options; the profile comes on standard input\n");
    }
    // Where the peer file would be if --root had been obeyed.
    EXPECT_FALSE(fs::exists(m_root / "etc/ppp/peers/three"));
}

}  // namespace
