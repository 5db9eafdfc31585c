/*
 * Runs whole searches against simulated sticks and pseudo-terminals. A test writes its ports and
 * descriptions to a device list, CreateModem probes the ports whose description matches, and the
 * outcome is judged by the driver's type and port, the commands each stick received and the exact
 * text of Log.txt. The log, the current folder, the device sources and the stop request belong to
 * the whole process, so whatever a test changes has to be put back. Reading the log closes it, so
 * that is done after the search.
 */
#include "modem/ModemFinder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/StopRequest.h"
#include "modem/HuaweiCDMAModem.h"
#include "modem/HuaweiModem.h"
#include "modem/ZTEModem.h"
#include "modemsim/Simulator.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"
#include "support/HeldPort.h"
#include "support/PtyPair.h"
#include "win32/MessageBoxRecorder.h"
#include "win32/Text.h"

namespace {

using modemsim::Dialect;
using modemsim::Simulator;

// Written when a log is started, so each expected log text begins with it.
const std::string kBanner =
    "---------------------------------- Application Starting ----------------------------------\n";
// Descriptions the finder knows. A port is probed only if its description equals a known one in
// full, whatever the case.
const std::string kHuaweiPort = "HUAWEI Mobile Connect - 3G PC UI Interface";
const std::string kZtePort = "ZTE NMEA Device";

// Widens character by character, which is right for ASCII only. Descriptions from the real machine
// go through the UTF-8 conversion instead.
std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// Owns a driver the finder created: closed, then deleted, as its owner does.
struct DriverDeleter {
    // The pointer is never null here, because unique_ptr does not call its deleter when a search
    // gave no driver.
    void operator()(CModem* modem) const {
        modem->Close();
        delete modem;
    }
};
using CreatedDriver = std::unique_ptr<CModem, DriverDeleter>;

// A silent stick still opens and records the commands it receives, but does not answer them. That
// is how a test shows that a port was probed in vain.
std::unique_ptr<Simulator> StartModem(Dialect dialect, bool silent = false) {
    auto modem = std::make_unique<Simulator>(modemsim::Options{dialect});
    EXPECT_TRUE(modem->Start());
    modem->SetSilent(silent);
    return modem;
}

// Each test runs in a folder of its own, so it reads a Log.txt of its own, and sees only the
// devices it lists: the machine's udev ports are left out.
class ModemFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the real name over the X's in place.
        char pattern[] = "/tmp/tovisk-finder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        // Closes a log an earlier test left open elsewhere; the banner this may write here goes too.
        CLog::Shutdown();
        std::filesystem::remove(m_folder / "Log.txt");
        tovisk::setupapi::SetUdevSourceEnabled(false);
        tovisk::setupapi::SetDeviceListPath((m_folder / "devices.list").string());
        // A port that fails is told of once per run: each test's own ports are new to it.
        m_missingPort = (m_folder / "no-such-tty").string();
    }

    // The log is closed and the current folder left before the test's folder is removed. The udev
    // source and the default list path come back for whatever runs next in this process.
    void TearDown() override {
        CLog::Shutdown();
        tovisk::setupapi::SetUdevSourceEnabled(true);
        tovisk::setupapi::SetDeviceListPath("");
        std::filesystem::current_path(m_previousFolder);
        std::filesystem::remove_all(m_folder);
    }

    // One device to a line, port and description parted by a tab, in the order the search will
    // take them. Each call replaces the former list, and an empty vector leaves an empty file.
    void ListDevices(const std::vector<std::pair<std::string, std::string>>& devices) {
        std::ofstream list(m_folder / "devices.list");
        for (const auto& [port, description] : devices) {
            list << port << '\t' << description << '\n';
        }
    }

    CreatedDriver Create() { return CreatedDriver(m_finder.CreateModem()); }

    // The pseudo-terminal's slave under a name of this test's own, as a port: slaves' numbers come
    // round again, and a port is told of once per run.
    std::string PortOf(const PtyPair& pty) {
        const std::wstring slave = pty.SlaveName();
        const std::filesystem::path port = m_folder / "ttyStick";
        // Throws if the link is already there, so a test can call this once only.
        std::filesystem::create_symlink(std::string(slave.begin(), slave.end()), port);
        return port.string();
    }

    // The log is shut down first, so that all its text is in the file before it is read. If
    // nothing was logged, the result is empty.
    std::string LogText() {
        CLog::Shutdown();
        std::ifstream file(m_folder / "Log.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The log of a search whose listed devices all match, ending in `result`.
    static std::string SearchLog(const std::vector<std::string>& probedDescriptions,
                                 const std::string& result) {
        // For two descriptions A and B this gives the banner, the two opening lines, then A,
        // "Modem Found", B, "Modem Found" and the result. A port that fails to open logs more
        // lines in between, so a test with such a port passes them in as part of the result or
        // spells out the whole text.
        std::string text = kBanner + "Info : Searching for modem\nInfo : Ports List :\n";
        for (const std::string& description : probedDescriptions) {
            text += "\t" + description + "\nInfo : Modem Found\n";
        }
        return text + result;
    }

    CModemFinder m_finder;
    std::filesystem::path m_folder;
    std::filesystem::path m_previousFolder;
    std::string m_missingPort;
    // Catches the message boxes a search raises, so that tests can count them and compare their
    // text.
    tovisk::win32::MessageBoxRecorder m_boxes{IDOK};
};

TEST_F(ModemFinderTest, HuaweiStickGivesTheHuaweiDriverOnItsPort) {
    auto modem = StartModem(Dialect::HuaweiE);
    ListDevices({{modem->PortPath(), kHuaweiPort}});
    CreatedDriver driver = Create();
    ASSERT_NE(dynamic_cast<CHuaweiModem*>(driver.get()), nullptr);
    // The log line is the same for both Huawei drivers, so the type has to rule out the CDMA one.
    EXPECT_EQ(dynamic_cast<CHuaweiCDMAModem*>(driver.get()), nullptr);
    EXPECT_EQ(driver->GetPortName(), Wide(modem->PortPath()));
    EXPECT_EQ(LogText(), SearchLog({kHuaweiPort}, "Info : Creating a Huawei Modem\n"));
}

TEST_F(ModemFinderTest, EC169GivesTheCdmaDriver) {
    auto modem = StartModem(Dialect::HuaweiEC169);
    ListDevices({{modem->PortPath(), kHuaweiPort}});
    CreatedDriver driver = Create();
    ASSERT_NE(dynamic_cast<CHuaweiCDMAModem*>(driver.get()), nullptr);
    EXPECT_EQ(driver->GetPortName(), Wide(modem->PortPath()));
    // The log names a Huawei modem here too. Only the cast above shows that the model led to the
    // CDMA driver.
    EXPECT_EQ(LogText(), SearchLog({kHuaweiPort}, "Info : Creating a Huawei Modem\n"));
}

TEST_F(ModemFinderTest, ZteStickGivesTheZteDriver) {
    auto modem = StartModem(Dialect::Zte);
    // The first port does not exist, yet the log holds no open failure for it: a description that
    // does not match is listed and passed over. SearchLog does not fit, as it puts "Modem Found"
    // after each description.
    ListDevices({{m_missingPort, "Serial Port"}, {modem->PortPath(), kZtePort}});
    CreatedDriver driver = Create();
    ASSERT_NE(dynamic_cast<CZTEModem*>(driver.get()), nullptr);
    EXPECT_EQ(driver->GetPortName(), Wide(modem->PortPath()));
    EXPECT_EQ(LogText(), kBanner +
                             "Info : Searching for modem\nInfo : Ports List :\n\tSerial Port\n"
                             "\tZTE NMEA Device\nInfo : Modem Found\nInfo : Creating a ZTE Modem\n");
}

TEST_F(ModemFinderTest, EveryMatchingPortIsProbedAndTheLastAnswerDecides) {
    auto zte = StartModem(Dialect::Zte);
    auto huawei = StartModem(Dialect::HuaweiE);
    ListDevices({{zte->PortPath(), kZtePort}, {huawei->PortPath(), kHuaweiPort}});
    CreatedDriver driver = Create();
    ASSERT_NE(dynamic_cast<CHuaweiModem*>(driver.get()), nullptr);
    EXPECT_EQ(driver->GetPortName(), Wide(huawei->PortPath()));
    // Counts from zero in the order of the list, so 1 is the Huawei stick.
    EXPECT_EQ(m_finder.m_foundIndex, 1);
    // The ZTE stick was probed as well and its answer was then replaced by the later one.
    EXPECT_FALSE(zte->ReceivedCommands().empty());
    EXPECT_EQ(LogText(), SearchLog({kZtePort, kHuaweiPort}, "Info : Creating a Huawei Modem\n"));
}

TEST_F(ModemFinderTest, SilentSecondPortLeavesTheFirstAnswer) {
    auto huawei = StartModem(Dialect::HuaweiE);
    auto hung = StartModem(Dialect::Zte, true);
    ListDevices({{huawei->PortPath(), kHuaweiPort}, {hung->PortPath(), kZtePort}});
    CreatedDriver driver = Create();
    ASSERT_NE(dynamic_cast<CHuaweiModem*>(driver.get()), nullptr);
    EXPECT_EQ(driver->GetPortName(), Wide(huawei->PortPath()));
    // The index stays with the port that answered. Had the silent port taken it over, the driver
    // would be made on a port that gives no reply.
    EXPECT_EQ(m_finder.m_foundIndex, 0);
    EXPECT_FALSE(hung->ReceivedCommands().empty()) << "the silent port is probed all the same";
    EXPECT_EQ(LogText(), SearchLog({kHuaweiPort, kZtePort}, "Info : Creating a Huawei Modem\n"));
}

TEST_F(ModemFinderTest, AStopDuringAProbeEndsTheSearchWithNothingMore) {
    std::vector<std::unique_ptr<Simulator>> hung;
    for (int i = 0; i < 3; ++i) {
        hung.push_back(StartModem(Dialect::HuaweiE, true));
    }
    ListDevices({{hung[0]->PortPath(), kHuaweiPort},
                 {hung[1]->PortPath(), kHuaweiPort},
                 {hung[2]->PortPath(), kHuaweiPort}});
    // Create blocks this thread, so the stop has to come from another. Waiting for the first
    // command places it inside the first probe, and EXPECT lets the stop go out even if that wait
    // fails.
    std::thread stopper([&hung] {
        EXPECT_TRUE(hung[0]->WaitForCommands(1, 10000));
        RequestStop();
    });
    EXPECT_EQ(Create(), nullptr);
    stopper.join();
    // The request would otherwise outlast this test and reach the searches of later ones.
    ResetStopRequest();
    // The log breaks off after the first port's "Modem Found": no second description and no
    // closing line, not even the one about a missing manufacturer.
    EXPECT_EQ(LogText(), SearchLog({kHuaweiPort}, ""));
    EXPECT_TRUE(hung[1]->ReceivedCommands().empty());
    EXPECT_TRUE(hung[2]->ReceivedCommands().empty());
}

TEST_F(ModemFinderTest, SilentPortGivesNoManufacturer) {
    auto hung = StartModem(Dialect::HuaweiE, true);
    ListDevices({{hung->PortPath(), kHuaweiPort}});
    EXPECT_EQ(Create(), nullptr);
    // The port matched and opened, so the search ends with the missing manufacturer and not with
    // "No Modem Found".
    EXPECT_EQ(LogText(), SearchLog({kHuaweiPort}, "Error : Modem didn't return a Manufacturer\n"));
}

// Ports that cannot be opened cost no probe time, so they show the matching rules cheaply.
TEST_F(ModemFinderTest, KnownDescriptionsMatchInAnyCaseAndWhole) {
    // A live stick behind two descriptions that nearly match, one with " (COM5)" added and one
    // with a blank in front. If either were taken as a match, the stick would receive commands.
    auto bystander = StartModem(Dialect::HuaweiE);
    ListDevices({{m_missingPort, "hUAWEI mOBILE cONNECT - 3g pc ui iNTERFACE"},
                 {m_missingPort, "VODAFONE MOBILE BROADBAND SECONDARY PORT MODEM (HUAWEI)"},
                 {m_missingPort, "zte nmea device"},
                 {bystander->PortPath(), kHuaweiPort + " (COM5)"},
                 {bystander->PortPath(), " " + kZtePort}});
    EXPECT_EQ(Create(), nullptr);
    // Logged at each of the three attempts on this port, whereas the reason below follows only the
    // first.
    const std::string openFailure = "Error : Failed to Open Port : " + m_missingPort + "\n";
    // Why is told the first time only.
    const std::string reason =
        "Error : Cannot open " + m_missingPort + ": there is no such device (error 2).\n";
    EXPECT_EQ(LogText(),
              kBanner +
                  "Info : Searching for modem\nInfo : Ports List :\n"
                  "\thUAWEI mOBILE cONNECT - 3g pc ui iNTERFACE\nInfo : Modem Found\n" +
                  openFailure + reason +
                  "\tVODAFONE MOBILE BROADBAND SECONDARY PORT MODEM (HUAWEI)\nInfo : Modem Found\n" +
                  openFailure + "\tzte nmea device\nInfo : Modem Found\n" + openFailure + "\t" + kHuaweiPort +
                  " (COM5)\n\t " + kZtePort + "\nError : Modem didn't return a Manufacturer\n");
    EXPECT_TRUE(bystander->ReceivedCommands().empty()) << "a port that does not match is never opened";
    // The index of the last port that matched, although none could be opened: with no answer at
    // all it still moves on from 0 to 2.
    EXPECT_EQ(m_finder.m_foundIndex, 2);
    // Three failed attempts on one port raise a single box.
    EXPECT_EQ(m_boxes.boxes().size(), 1u);
}

TEST_F(ModemFinderTest, NoMatchingPortIsNoModem) {
    auto bystander = StartModem(Dialect::HuaweiE);
    ListDevices({{bystander->PortPath(), kHuaweiPort + " (COM5)"}});
    EXPECT_EQ(Create(), nullptr);
    // Without a match the search ends as "No Modem Found", and the index below keeps its -1.
    EXPECT_EQ(LogText(), kBanner + "Info : Searching for modem\nInfo : Ports List :\n\t" + kHuaweiPort +
                             " (COM5)\nError: No Modem Found\n");
    EXPECT_TRUE(bystander->ReceivedCommands().empty());
    EXPECT_EQ(m_finder.m_foundIndex, -1);
}

TEST_F(ModemFinderTest, NoDevicesIsNoModem) {
    ListDevices({});
    EXPECT_EQ(Create(), nullptr);
    EXPECT_TRUE(m_finder.m_portNames.empty());
    EXPECT_EQ(LogText(),
              kBanner + "Info : Searching for modem\nInfo : Ports List :\nError: No Modem Found\n");
}

TEST_F(ModemFinderTest, EnumerationKeepsPortsAndDescriptionsSideBySide) {
    ListDevices({{"/dev/pts/31", kHuaweiPort}, {"/dev/pts/32", ""}, {"/dev/pts/33", "Serial Port"}});
    // An entry left from before must be replaced, not added to. The ports listed here are only
    // enumerated, never opened.
    m_finder.m_portNames = {L"stale"};
    m_finder.EnumeratePorts();
    EXPECT_EQ(m_finder.m_portNames,
              (std::vector<std::wstring>{L"/dev/pts/31", L"/dev/pts/32", L"/dev/pts/33"}));
    // The empty description keeps its place. Dropping it would shift "Serial Port" to index 1 and
    // pair it with the wrong port.
    EXPECT_EQ(m_finder.m_descriptions, (std::vector<std::wstring>{Wide(kHuaweiPort), L"", L"Serial Port"}));
}

// This machine's own serial devices: the search runs through whatever udev lists and logs them.
TEST_F(ModemFinderTest, MachinePortsAreListedAndTheSearchEnds) {
    // Undoes what SetUp arranged, so that the real device sources are read.
    tovisk::setupapi::SetUdevSourceEnabled(true);
    tovisk::setupapi::SetDeviceListPath("");
    CreatedDriver driver = Create();
    ASSERT_EQ(m_finder.m_portNames.size(), m_finder.m_descriptions.size());
    std::string expected = kBanner + "Info : Searching for modem\nInfo : Ports List :\n";
    for (const std::wstring& description : m_finder.m_descriptions) {
        EXPECT_FALSE(description.empty());
        // Holds the descriptions alone, so it equals the log only if no port matched. A match adds
        // lines in between.
        expected += "\t" + tovisk::win32::ToUtf8(description) + "\n";
    }
    std::string log = LogText();
    // A negative index means no match, and the whole log can be foretold. Otherwise the outcome
    // depends on the machine's hardware, and only the opening lines and the closing line break are
    // checked.
    if (m_finder.m_foundIndex < 0) {
        EXPECT_EQ(log, expected + "Error: No Modem Found\n");
    } else {
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the log begins with the text.
        EXPECT_EQ(log.rfind(kBanner + "Info : Searching for modem\nInfo : Ports List :\n", 0), 0u);
        EXPECT_EQ(log.back(), '\n');
    }
}

// A control port that another program holds, or that the user may not open: the user learns why,
// once, and the search goes on to the next port.
struct HeldPortCase {
    const char* name;
    std::optional<PortHolder::Hold> holder;  // none: the port's mode is 000
    // File mode and exclusive mode do not stop root, so those rows need a thread without its
    // privileges. The advisory lock holds against root too.
    bool rootPassesIt;                       // root opens it all the same
    std::string reason;
};

const HeldPortCase kHeldPorts[] = {
    {"ModeZero", std::nullopt, true,
     "permission denied. Add your user to the dialout group and log in again."},
    {"HeldExclusively", PortHolder::Hold::Exclusive, true,
     "it is in use by another program, for example ModemManager."},
    {"LockedByAnotherProcess", PortHolder::Hold::AdvisoryLock, false,
     "it is in use by another program, for example ModemManager."},
};

class HeldPort : public ModemFinderTest, public testing::WithParamInterface<HeldPortCase> {};

TEST_P(HeldPort, IsToldOfOnceAndTheSearchGoesOn) {
    const HeldPortCase& row = GetParam();
    PtyPair pty;
    ASSERT_FALSE(pty.SlaveName().empty());
    const std::string held = PortOf(pty);
    std::optional<PortHolder> holder;
    if (row.holder) {
        // The holder is given the slave device itself, not the test's link to it.
        holder.emplace(std::filesystem::read_symlink(held).string(), *row.holder);
        ASSERT_TRUE(holder->Holding());
    } else {
        // chmod follows the link, so the mode of the pseudo-terminal changes and not that of the
        // link.
        ASSERT_EQ(::chmod(held.c_str(), 0), 0);
    }
    auto huawei = StartModem(Dialect::HuaweiE);
    // The held port stands first, so a Huawei driver at the end proves that the search went on
    // past it.
    ListDevices({{held, kHuaweiPort}, {huawei->PortPath(), kHuaweiPort}});
    std::optional<UnprivilegedThread> user;
    // Needed only if the tests run as root and the row's obstacle would not stop root. It comes
    // after the port has been held or its mode changed, so that only the search runs without
    // privileges.
    if (row.rootPassesIt && ::geteuid() == 0) {
        user.emplace();
        if (!user->Active()) {
            GTEST_SKIP() << "running as root, whose capabilities could not be dropped on this thread: "
                            "root opens a port of mode 000 or in exclusive mode all the same";
        }
    }
    CreatedDriver driver = Create();
    // Ends the restriction as soon as the search is over, before any check can return early.
    user.reset();

    ASSERT_NE(dynamic_cast<CHuaweiModem*>(driver.get()), nullptr);
    EXPECT_EQ(driver->GetPortName(), Wide(huawei->PortPath()));
    // The box shows this text as it stands. The log carries the same text behind "Error : ".
    const std::string text = "Cannot open " + held + ": " + row.reason;
    const std::vector<tovisk::win32::MessageBoxRequest> boxes = m_boxes.boxes();
    // ASSERT, because the first box is read right below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Wide(text));
    EXPECT_EQ(boxes[0].caption, L"Error");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    // The failure falls between the two ports, so everything from there on, the second port
    // included, is passed to SearchLog as the result.
    EXPECT_EQ(
        LogText(),
        SearchLog({kHuaweiPort}, "Error : Failed to Open Port : " + held + "\nError : " + text + "\n\t" +
                                     kHuaweiPort + "\nInfo : Modem Found\nInfo : Creating a Huawei Modem\n"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, HeldPort, testing::ValuesIn(kHeldPorts),
                         [](const testing::TestParamInfo<HeldPortCase>& info) { return info.param.name; });

// The probe and then the driver try the same port: one box says it all.
TEST_F(ModemFinderTest, ADriverOnAPortAlreadyToldOfAddsNoSecondBox) {
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
    tovisk::ras::sim::Reset();
    PtyPair pty;
    ASSERT_FALSE(pty.SlaveName().empty());
    const std::string port = PortOf(pty);
    PortHolder holder(port, PortHolder::Hold::AdvisoryLock);
    ASSERT_TRUE(holder.Holding());
    ListDevices({{port, kZtePort}});
    // The probe's attempt comes first and uses up the one box for this port.
    EXPECT_EQ(Create(), nullptr);
    CZTEModem driver(Wide(port));
    // The lock is still held, so the driver cannot open the port either, and Initialize returns 0.
    EXPECT_EQ(driver.Initialize(nullptr), 0);
    driver.Close();
    EXPECT_EQ(m_boxes.boxes().size(), 1u);
    const std::string log = LogText();
    const std::string failure = "Error : Failed to Open Port : " + port + "\n";
    // In the probe's attempt the reason follows the failure directly.
    EXPECT_NE(log.find(failure + "Error : Cannot open "), std::string::npos) << log;
    // The driver's own attempt logs its failure again, right after its opening line.
    EXPECT_NE(log.find("Info : Initialize ZTE modem\n" + failure), std::string::npos) << log;
    // The first and the last occurrence are the same one, so the reason was logged exactly once.
    EXPECT_EQ(log.find("Error : Cannot open "), log.rfind("Error : Cannot open ")) << log;
}

}  // namespace
