#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/ModemFinder.h"

namespace {

using Driver = CModemFinder::Driver;

struct Row {
    bool portMatched;
    std::wstring manufacturer;
    std::wstring model;
    Driver driver;
    std::wstring logText;
};

const std::wstring kHuawei = L"Info : Creating a Huawei Modem\n";
const std::wstring kZte = L"Info : Creating a ZTE Modem\n";
const std::wstring kUnknown = L"Error: Modem Unknown\n";

TEST(ModemFinderChoice, ManufacturerAndModelPickTheDriver) {
    const std::vector<Row> rows = {
        {false, L"", L"", Driver::None, L"Error: No Modem Found\n"},
        {false, L" huawei", L" E1550", Driver::None, L"Error: No Modem Found\n"},
        {true, L"", L" EC169", Driver::None, L"Error : Modem didn't return a Manufacturer\n"},
        {true, L" huawei", L" E1550", Driver::Huawei, kHuawei},
        {true, L"  HuAwEi  \r\n", L"", Driver::Huawei, kHuawei},
        {true, L"\tHUAWEI\t", L" E173", Driver::Huawei, kHuawei},
        {true, L" huawei", L" EC169", Driver::HuaweiCDMA, kHuawei},
        {true, L"HUAWEI", L"HUAWEI EC169 ", Driver::HuaweiCDMA, kHuawei},
        {true, L" huawei", L" ec169", Driver::Huawei, kHuawei},
        {true, L" huawei zte", L"", Driver::Huawei, kHuawei},
        {true, L" ZTE INCORPORATED", L" MF626", Driver::Zte, kZte},
        {true, L" ZTE CORPORATION", L" EC169", Driver::Zte, kZte},
        {true, L" Aztec Systems", L"", Driver::Zte, kZte},
        {true, L"   ", L" E1550", Driver::None, kUnknown},
        {true, L" Option N.V.", L" GlobeTrotter", Driver::None, kUnknown},
        {true, L" hua wei", L"", Driver::None, kUnknown},
    };
    for (const Row& row : rows) {
        CModemFinder::DriverChoice choice =
            CModemFinder::ChooseDriver(row.portMatched, row.manufacturer, row.model);
        EXPECT_EQ(choice.driver, row.driver) << row.manufacturer << " / " << row.model;
        EXPECT_EQ(choice.logText, row.logText) << row.manufacturer << " / " << row.model;
    }
}

}  // namespace
