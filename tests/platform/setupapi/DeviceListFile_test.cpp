#include "setupapi/DeviceListFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using tovisk::setupapi::ParseDeviceList;
using tovisk::setupapi::ReadDeviceListFile;
using tovisk::setupapi::SerialDevice;

namespace {

const std::string kListFixture = std::string(TOVISK_FIXTURES) + "/setupapi/devices.list";

// The fixture mixes good lines with every kind the reader must step over: blank and white-space
// lines, a space instead of the tab, a port that is not a path, a CR LF ending, a description
// with a tab and non-ASCII text, and an empty description.
const std::vector<SerialDevice> kFixtureDevices = {
    {L"/dev/pts/7", L"HUAWEI Mobile Connect - 3G PC UI Interface"},
    {L"/dev/pts/9", L"ZTE NMEA Device"},
    {L"/tmp/modem 2", L"Modem \u00e9tape\ttwo"},
    {L"/dev/pts/10", L""},
};

TEST(DeviceListFile, KeepsGoodLinesInOrderAndNotesTheSkippedOnes) {
    std::ifstream file(kListFixture);
    std::ostringstream notes;
    EXPECT_EQ(ParseDeviceList(file, "devices.list", notes), kFixtureDevices);
    EXPECT_EQ(notes.str(),
              "devices.list:3: skipped, no tab between port and description\n"
              "devices.list:4: skipped, the port is not an absolute path\n");
}

TEST(DeviceListFile, ReadsTheNamedFile) {
    EXPECT_EQ(ReadDeviceListFile(kListFixture), kFixtureDevices);
}

TEST(DeviceListFile, UnreadableFileGivesNoDevices) {
    EXPECT_TRUE(ReadDeviceListFile("/nonexistent/tovisk/devices.list").empty());
    EXPECT_TRUE(ReadDeviceListFile(TOVISK_FIXTURES).empty());
}

// What a wrong setting can name: nothing of it may block the caller or grow without bound. A pipe
// without a writer would block a plain open for good; /dev/zero never ends and has no line ends.
TEST(DeviceListFile, APipeADeviceOrAFileWithoutLineEndsGivesNoDevicesAtOnce) {
    std::string pattern = (std::filesystem::temp_directory_path() / "device_list_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string endless = (folder / "endless").string();
    {
        std::ofstream file(endless, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 3; ++i) {
            file << block;
        }
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ReadDeviceListFile(pipe).empty());
    EXPECT_TRUE(ReadDeviceListFile("/dev/zero").empty());
    EXPECT_TRUE(ReadDeviceListFile(endless).empty());
    const std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_NE(notes.find(pipe + ": cannot read the serial device list (not a regular file)"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("/dev/zero: cannot read the serial device list (not a regular file)"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find(endless + ":1: skipped, longer than 4096 characters"), std::string::npos) << notes;
    std::filesystem::remove_all(folder);
}

TEST(DeviceListFile, EdgeLines) {
    struct Row {
        std::string text;
        std::vector<SerialDevice> devices;
    };
    const std::vector<Row> rows = {
        {"", {}},
        {"\n\n\r\n", {}},
        {"\t/dev/pts/1\n", {}},
        {"/dev/pts/1\tlast line without newline", {{L"/dev/pts/1", L"last line without newline"}}},
        {"/dev/pts/1\tLatin-1 \xe9\n", {{L"/dev/pts/1", L"Latin-1 \u00e9"}}},
        {"/dev/pts/1\t  spaced  \n", {{L"/dev/pts/1", L"  spaced  "}}},
        // A line past the bound is dropped whole; the lines after it still count.
        {("/dev/pts/1\t" + std::string(5000, 'x') + "\n/dev/pts/2\tnext\n"), {{L"/dev/pts/2", L"next"}}},
    };
    for (const Row& row : rows) {
        std::istringstream lines(row.text);
        std::ostringstream notes;
        EXPECT_EQ(ParseDeviceList(lines, "list", notes), row.devices) << row.text;
    }
}

}  // namespace
