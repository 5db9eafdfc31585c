// The udev rules that keep ModemManager off the sticks name sticks that discovery drives: a wrong
// product id there leaves ModemManager holding a stick's ports.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "setupapi/PortDescription.h"

namespace {

using tovisk::setupapi::DescribePort;
using tovisk::setupapi::PortProperties;

const std::string kRules = TOVISK_FIXTURES "/../../dist/udev/70-tovisk-modems.rules";

// The value a rule line matches `key` against (key=="value"); empty when it has none.
std::string Matched(const std::string& line, const std::string& key) {
    const std::string opening = key + "==\"";
    const std::size_t at = line.find(opening);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + opening.size();
    const std::size_t end = line.find('"', start);
    return end == std::string::npos ? std::string() : line.substr(start, end - start);
}

// Whether one of the stick's first interfaces is taken for its control port.
bool HasAKnownControlPort(const std::string& vendor, const std::string& product) {
    for (int number = 0; number < 8; ++number) {
        const PortProperties tty{{"ID_VENDOR_ID", vendor},
                                 {"ID_MODEL_ID", product},
                                 {"ID_USB_INTERFACE_NUM", "0" + std::to_string(number)}};
        const std::wstring description = DescribePort(tty);
        if (description == tovisk::setupapi::kHuaweiControlPortDescription ||
            description == tovisk::setupapi::kZteControlPortDescription) {
            return true;
        }
    }
    return false;
}

TEST(ModemManagerRules, IgnoreOnlySticksWhoseControlPortDiscoveryKnows) {
    std::ifstream rules(kRules);
    ASSERT_TRUE(rules) << kRules;
    bool any = false;
    for (std::string line; std::getline(rules, line);) {
        if (line.empty() || line[0] == '#' || line.find("ID_MM_DEVICE_IGNORE") == std::string::npos) {
            continue;
        }
        EXPECT_NE(line.find("ENV{ID_MM_DEVICE_IGNORE}=\"1\""), std::string::npos) << line;
        EXPECT_TRUE(HasAKnownControlPort(Matched(line, "ATTR{idVendor}"), Matched(line, "ATTR{idProduct}")))
            << line;
        any = true;
    }
    EXPECT_TRUE(any) << "no stick in " << kRules;
}

}  // namespace
