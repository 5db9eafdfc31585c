// The udev rules that keep ModemManager off the sticks: the file in dist/udev is the one made from
// discovery's facts, and against udev records of real sticks (umockdev's format) it ignores exactly
// the sticks whose control port discovery takes, whichever way it takes it.
#include "setupapi/ModemManagerRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "setupapi/PortDescription.h"

namespace {

using tovisk::setupapi::DescribePort;
using tovisk::setupapi::ModemManagerRules;
using tovisk::setupapi::PortProperties;

const std::string kRules = TOVISK_FIXTURES "/../../dist/udev/70-tovisk-modems.rules";

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One device of a umockdev record: its path, udev properties (E:) and sysfs attributes (A:).
struct Device {
    std::string path;
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> attributes;
};

std::vector<Device> ReadRecord(const std::string& path) {
    std::vector<Device> devices;
    std::istringstream lines(ReadWhole(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("P: ")) {
            devices.push_back({line.substr(3), {}, {}});
        } else if (!devices.empty() && (line.starts_with("E: ") || line.starts_with("A: "))) {
            const std::size_t equals = line.find('=');
            auto& into = line[0] == 'E' ? devices.back().properties : devices.back().attributes;
            into[line.substr(3, equals - 3)] = line.substr(equals + 1);
        }
    }
    return devices;
}

// The value udev would compare `key` (SUBSYSTEM, ACTION, ENV{X}, ATTR{X}) with on `device`.
std::string ValueOf(const Device& device, const std::string& key) {
    if (key == "ACTION") {
        return "add";
    }
    if (key.starts_with("ENV{") || key == "SUBSYSTEM") {
        const std::string name = key == "SUBSYSTEM" ? key : key.substr(4, key.size() - 5);
        const auto found = device.properties.find(name);
        return found == device.properties.end() ? "" : found->second;
    }
    const auto found = device.attributes.find(key.substr(5, key.size() - 6));
    return found == device.attributes.end() ? "" : found->second;
}

bool MatchesPattern(const std::string& value, const std::string& pattern) {
    std::istringstream alternatives(pattern);
    for (std::string alternative; std::getline(alternatives, alternative, '|');) {
        if (alternative == value) {
            return true;
        }
    }
    return false;
}

// Runs the rules as udev does for the subset they use: match keys (== and !=), GOTO and LABEL,
// and assignments to ENV{}. The device's properties after the run.
std::map<std::string, std::string> RunRules(const std::string& rules, Device device) {
    std::istringstream lines(rules);
    std::string skipTo;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!skipTo.empty()) {
            if (line == "LABEL=\"" + skipTo + "\"") {
                skipTo.clear();
            }
            continue;
        }
        bool matches = true;
        std::vector<std::pair<std::string, std::string>> assignments;
        std::istringstream clauses(line);
        for (std::string clause; matches && std::getline(clauses >> std::ws, clause, ',');) {
            const std::size_t quote = clause.find('"');
            const std::string value = clause.substr(quote + 1, clause.rfind('"') - quote - 1);
            if (clause.find("!=") != std::string::npos) {
                matches = !MatchesPattern(ValueOf(device, clause.substr(0, clause.find("!="))), value);
            } else if (clause.find("==") != std::string::npos) {
                matches = MatchesPattern(ValueOf(device, clause.substr(0, clause.find("=="))), value);
            } else {
                assignments.emplace_back(clause.substr(0, clause.find('=')), value);
            }
        }
        for (const auto& [key, value] : matches ? assignments : decltype(assignments){}) {
            if (key == "GOTO") {
                skipTo = value;
            } else {
                device.properties[key.substr(4, key.size() - 5)] = value;
            }
        }
    }
    return device.properties;
}

// Whether discovery takes one of the record's ttys for the control port: each tty's properties
// with its interface's and its USB device's attributes, as udev's ATTRS see them.
bool DiscoveryTakesIt(const std::vector<Device>& devices) {
    for (const Device& tty : devices) {
        if (ValueOf(tty, "SUBSYSTEM") != "tty") {
            continue;
        }
        PortProperties properties(tty.properties.begin(), tty.properties.end());
        for (const Device& parent : devices) {
            if (tty.path.starts_with(parent.path + "/")) {
                properties.insert(parent.attributes.begin(), parent.attributes.end());
            }
        }
        const std::wstring description = DescribePort(properties);
        if (description == tovisk::setupapi::kHuaweiControlPortDescription ||
            description == tovisk::setupapi::kZteControlPortDescription) {
            return true;
        }
    }
    return false;
}

TEST(ModemManagerRules, TheInstalledFileIsTheOneMadeFromDiscovery) {
    const std::string made = ModemManagerRules();
    if (ReadWhole(kRules) != made) {
        const std::string fresh = testing::TempDir() + "70-tovisk-modems.rules";
        std::ofstream(fresh) << made;
        FAIL() << kRules << " differs from what discovery's table makes; the fresh one is " << fresh;
    }
}

struct StickCase {
    const char* record;
    bool stick;
};

void PrintTo(const StickCase& row, std::ostream* out) {
    *out << row.record;
}

class StickRecordTest : public testing::TestWithParam<StickCase> {};

TEST_P(StickRecordTest, IgnoredExactlyWhenDiscoveryTakesIt) {
    const std::vector<Device> devices =
        ReadRecord(TOVISK_FIXTURES "/udev-sticks/" + std::string(GetParam().record));
    ASSERT_FALSE(devices.empty());
    ASSERT_EQ(ValueOf(devices.front(), "ENV{DEVTYPE}"), "usb_device");
    EXPECT_EQ(DiscoveryTakesIt(devices), GetParam().stick);
    const auto properties = RunRules(ReadWhole(kRules), devices.front());
    const auto ignore = properties.find("ID_MM_DEVICE_IGNORE");
    EXPECT_EQ(ignore != properties.end() && ignore->second == "1", GetParam().stick);
    // The rule is for the USB device only: its ttys are covered through it.
    for (const Device& other : devices) {
        if (&other != &devices.front()) {
            EXPECT_EQ(RunRules(ReadWhole(kRules), other).count("ID_MM_DEVICE_IGNORE"), 0u) << other.path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, StickRecordTest,
                         testing::Values(StickCase{"huawei-e3131-1506.umockdev", true},
                                         StickCase{"huawei-14ac.umockdev", true},
                                         StickCase{"huawei-1436.umockdev", true},
                                         StickCase{"zte-mf626-0031.umockdev", true},
                                         StickCase{"zte-unknown-1402.umockdev", false},
                                         StickCase{"ch340-serial.umockdev", false}));

}  // namespace
