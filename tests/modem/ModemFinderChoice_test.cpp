/*
 * Runs ChooseDriver over a table of answers and compares the driver picked and the log line that
 * goes with it, without opening a port. The inputs count in order: no matched port outweighs any
 * text, then an empty manufacturer ends the choice, and only then are the names looked at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/ModemFinder.h"

namespace {

using FinderDriver = CModemFinder::Driver;

struct Row {
    bool portMatched;
    std::wstring manufacturer;
    std::wstring model;
    FinderDriver driver;
    std::wstring logText;
};

// Both Huawei drivers log this same line, so only the driver field tells them apart.
const std::wstring kHuawei = L"Info : Creating a Huawei Modem\n";
const std::wstring kZte = L"Info : Creating a ZTE Modem\n";
const std::wstring kUnknown = L"Error: Modem Unknown\n";

TEST(ModemFinderChoice, ManufacturerAndModelPickTheDriver) {
    // The manufacturer is found in any case and anywhere in the text, so "Aztec" counts as ZTE
    // because it contains "zte", and Huawei wins when both names occur. The model's "EC169" must
    // match in case: "ec169" gives the plain Huawei driver. Three blanks are not an empty
    // manufacturer, so they end as unknown.
    const std::vector<Row> rows = {
        {false, L"", L"", FinderDriver::None, L"Error: No Modem Found\n"},
        {false, L" huawei", L" E1550", FinderDriver::None, L"Error: No Modem Found\n"},
        {true, L"", L" EC169", FinderDriver::None, L"Error : Modem didn't return a Manufacturer\n"},
        {true, L" huawei", L" E1550", FinderDriver::Huawei, kHuawei},
        {true, L"  HuAwEi  \r\n", L"", FinderDriver::Huawei, kHuawei},
        {true, L"\tHUAWEI\t", L" E173", FinderDriver::Huawei, kHuawei},
        {true, L" huawei", L" EC169", FinderDriver::HuaweiCDMA, kHuawei},
        {true, L"HUAWEI", L"HUAWEI EC169 ", FinderDriver::HuaweiCDMA, kHuawei},
        {true, L" huawei", L" ec169", FinderDriver::Huawei, kHuawei},
        {true, L" huawei zte", L"", FinderDriver::Huawei, kHuawei},
        {true, L" ZTE INCORPORATED", L" MF626", FinderDriver::Zte, kZte},
        {true, L" ZTE CORPORATION", L" EC169", FinderDriver::Zte, kZte},
        {true, L" Aztec Systems", L"", FinderDriver::Zte, kZte},
        {true, L"   ", L" E1550", FinderDriver::None, kUnknown},
        {true, L" Option N.V.", L" GlobeTrotter", FinderDriver::None, kUnknown},
        {true, L" hua wei", L"", FinderDriver::None, kUnknown},
    };
    for (const Row& row : rows) {
        CModemFinder::DriverChoice choice =
            CModemFinder::ChooseDriver(row.portMatched, row.manufacturer, row.model);
        EXPECT_EQ(choice.driver, row.driver) << row.manufacturer << " / " << row.model;
        EXPECT_EQ(choice.logText, row.logText) << row.manufacturer << " / " << row.model;
    }
}

}  // namespace
