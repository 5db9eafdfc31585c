#include "setupapi/DeviceListFile.h"

#include <gtest/gtest.h>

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

TEST(DeviceListFile, EdgeLines) {
    struct Row {
        const char* text;
        std::vector<SerialDevice> devices;
    };
    const std::vector<Row> rows = {
        {"", {}},
        {"\n\n\r\n", {}},
        {"\t/dev/pts/1\n", {}},
        {"/dev/pts/1\tlast line without newline", {{L"/dev/pts/1", L"last line without newline"}}},
        {"/dev/pts/1\tLatin-1 \xe9\n", {{L"/dev/pts/1", L"Latin-1 \u00e9"}}},
        {"/dev/pts/1\t  spaced  \n", {{L"/dev/pts/1", L"  spaced  "}}},
    };
    for (const Row& row : rows) {
        std::istringstream lines(row.text);
        std::ostringstream notes;
        EXPECT_EQ(ParseDeviceList(lines, "list", notes), row.devices) << row.text;
    }
}

}  // namespace
