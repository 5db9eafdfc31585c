// Every driver, and the probe, lets the next command go out on each final result, the dial results
// and Huawei's answer to a malformed command among them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "modem/DummyModem.h"
#include "modem/HuaweiCDMAModem.h"
#include "modem/HuaweiModem.h"
#include "modem/ZTEModem.h"
#include "support/SerialProbe.h"

namespace {

template <class Driver>
class CQueueView : public Driver {
public:
    CQueueView() : Driver(L"ttyUSB2") {}
    CSerial& Serial() { return this->m_serial; }
};

// Feeds `line` to the driver with two commands queued; the second one's turn, or "<nothing>".
template <class Driver>
std::string NextAfter(const std::string& line) {
    CQueueView<Driver> driver;
    driver.SendCommand("ATD*99#\r\n");
    driver.SendCommand("AT+CSQ\r\n");
    std::string head;
    EXPECT_TRUE(SerialProbe::TakeSendTurn(driver.Serial(), head));
    driver.ParseLine(line.c_str());
    return SerialProbe::TakeSendTurn(driver.Serial(), head) && head != "ATD*99#\r\n" ? head : "<nothing>";
}

struct ResultCase {
    const char* name;
    const char* line;
};

void PrintTo(const ResultCase& row, std::ostream* out) {
    *out << '"' << row.line << '"';
}

class FinalResultLine : public testing::TestWithParam<ResultCase> {};

TEST_P(FinalResultLine, ReleasesTheNextCommand) {
    const std::string line = GetParam().line;
    EXPECT_EQ(NextAfter<CHuaweiModem>(line), "AT+CSQ\r\n");
    EXPECT_EQ(NextAfter<CHuaweiCDMAModem>(line), "AT+CSQ\r\n");
    EXPECT_EQ(NextAfter<CZTEModem>(line), "AT+CSQ\r\n");
    EXPECT_EQ(NextAfter<CDummyModem>(line), "AT+CSQ\r\n");
}

INSTANTIATE_TEST_SUITE_P(Results, FinalResultLine,
                         testing::Values(ResultCase{"NoDialtone", "NO DIALTONE"}, ResultCase{"Busy", "BUSY"},
                                         ResultCase{"NoAnswer", "NO ANSWER"},
                                         ResultCase{"HuaweiMalformedCommand", "TOO MANY PARAMETERS"},
                                         ResultCase{"BusyWithBlanks", " BUSY\t"}),
                         [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

}  // namespace
