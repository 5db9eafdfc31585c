// The udev rules that keep ModemManager off the sticks name sticks that discovery drives: a wrong
// product id there leaves ModemManager holding a stick's ports.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "setupapi/PortDescription.h"

namespace {

using tovisk::platform::setupapi::DescribePort;
using tovisk::platform::setupapi::PortProperties;

const std::string kRules = TOVISK_FIXTURES "/../../dist/udev/70-tovisk-modems.rules";

// Whether one of the stick's first interfaces is taken for its control port.
bool HasAKnownControlPort(const std::string& vendor, const std::string& product) {
    for (int number = 0; number < 8; ++number) {
        const PortProperties tty{{"ID_VENDOR_ID", vendor},
                                 {"ID_MODEL_ID", product},
                                 {"ID_USB_INTERFACE_NUM", "0" + std::to_string(number)}};
        const std::wstring description = DescribePort(tty);
        if (description == tovisk::platform::setupapi::kHuaweiControlPortDescription ||
            description == tovisk::platform::setupapi::kZteControlPortDescription) {
            return true;
        }
    }
    return false;
}

TEST(ModemManagerRules, IgnoreOnlySticksWhoseControlPortDiscoveryKnows) {
    std::ifstream rules(kRules);
    ASSERT_TRUE(rules) << kRules;
    const std::regex rule(R"re(ATTR\{idVendor\}=="([0-9a-f]{4})", ATTR\{idProduct\}=="([0-9a-f]{4})", )re"
                          R"re(ENV\{ID_MM_DEVICE_IGNORE\}="1")re");
    bool any = false;
    for (std::string line; std::getline(rules, line);) {
        if (line.empty() || line[0] == '#' || line.find("ID_MM_DEVICE_IGNORE") == std::string::npos) {
            continue;
        }
        std::smatch ids;
        ASSERT_TRUE(std::regex_match(line, ids, rule)) << line;
        EXPECT_TRUE(HasAKnownControlPort(ids[1], ids[2])) << line;
        any = true;
    }
    EXPECT_TRUE(any) << "no stick in " << kRules;
}

}  // namespace
