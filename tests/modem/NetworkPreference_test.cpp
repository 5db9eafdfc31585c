// The commands behind the window's two Apply buttons.
#include "modem/NetworkPreference.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/Modem.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps what would be queued on the serial link.
class QueueRecorder : public CModem {
public:
    // The port name only satisfies the base constructor; with the three overrides below, the tests
    // read what was queued without calling Initialize or needing a reply.
    QueueRecorder() : CModem(L"ttyUSB2") {}
    int Initialize(CWnd*) override { return 0; }
    void ParseLine(const char*) override {}
    // Stores each command whole, line end included, so the tests can compare exact bytes and
    // order.
    void SendCommand(std::string command) override { commands.push_back(std::move(command)); }

    std::vector<std::string> commands;
};

// By mode (rows: 2G Only, 2G Preferred, 3G Only, 3G Preferred, Any) and band (columns: GSM 850,
// EGSM 900, PGSM 900, DCS 1800, PCS 1900, WCDMA 2100, Any).
const char* const kCommands[5][7] = {
    {"AT^SYSCFG=13,1,00080000,2,4", "AT^SYSCFG=13,1,00000100,2,4", "AT^SYSCFG=13,1,00000200,2,4",
     "AT^SYSCFG=13,1,00000080,2,4", "AT^SYSCFG=13,1,00200000,2,4", "AT^SYSCFG=13,1,00400000,2,4",
     "AT^SYSCFG=13,1,3FFFFFFF,2,4"},
    {"AT^SYSCFG=2,1,00080000,2,4", "AT^SYSCFG=2,1,00000100,2,4", "AT^SYSCFG=2,1,00000200,2,4",
     "AT^SYSCFG=2,1,00000080,2,4", "AT^SYSCFG=2,1,00200000,2,4", "AT^SYSCFG=2,1,00400000,2,4",
     "AT^SYSCFG=2,1,3FFFFFFF,2,4"},
    {"AT^SYSCFG=14,2,00080000,2,4", "AT^SYSCFG=14,2,00000100,2,4", "AT^SYSCFG=14,2,00000200,2,4",
     "AT^SYSCFG=14,2,00000080,2,4", "AT^SYSCFG=14,2,00200000,2,4", "AT^SYSCFG=14,2,00400000,2,4",
     "AT^SYSCFG=14,2,3FFFFFFF,2,4"},
    {"AT^SYSCFG=2,2,00080000,2,4", "AT^SYSCFG=2,2,00000100,2,4", "AT^SYSCFG=2,2,00000200,2,4",
     "AT^SYSCFG=2,2,00000080,2,4", "AT^SYSCFG=2,2,00200000,2,4", "AT^SYSCFG=2,2,00400000,2,4",
     "AT^SYSCFG=2,2,3FFFFFFF,2,4"},
    {"AT^SYSCFG=2,0,00080000,2,4", "AT^SYSCFG=2,0,00000100,2,4", "AT^SYSCFG=2,0,00000200,2,4",
     "AT^SYSCFG=2,0,00000080,2,4", "AT^SYSCFG=2,0,00200000,2,4", "AT^SYSCFG=2,0,00400000,2,4",
     "AT^SYSCFG=2,0,3FFFFFFF,2,4"},
};

// Walks all 35 pairs of mode and band, using both indexes directly as row and column of the table.
// Mode 3 with band 5, for instance, must queue AT^SYSCFG=2,2,00400000,2,4 and a line end.
TEST(NetworkPreference, EachModeAndBandQueuesItsOneCommand) {
    for (int mode = 0; mode < 5; ++mode) {
        for (int band = 0; band < 7; ++band) {
            // A new recorder for each pair keeps earlier commands out, so ElementsAre proves that
            // exactly one was queued.
            QueueRecorder driver;
            EXPECT_EQ(SendNetworkPreference(&driver, mode, band), 1);
            EXPECT_THAT(driver.commands, ElementsAre(std::string(kCommands[mode][band]) + "\r\n"))
                << "mode " << mode << " band " << band;
        }
    }
}

TEST(NetworkPreference, AnIndexOutsideItsListQueuesNothing) {
    // Modes run from 0 to 4 and bands from 0 to 6, so 5 and 7 are the first values past the end.
    // Four pairs break one index while the other stays valid, which shows that each is checked on
    // its own.
    for (const auto& [mode, band] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 7}, {9, 9}}) {
        QueueRecorder driver;
        EXPECT_EQ(SendNetworkPreference(&driver, mode, band), 0);
        EXPECT_THAT(driver.commands, IsEmpty()) << "mode " << mode << " band " << band;
    }
    // Mode 4 and band 6 are the last valid indexes, so the 0 can only come from the null driver.
    EXPECT_EQ(SendNetworkPreference(nullptr, 4, 6), 0);
}

TEST(Apn, QueuesTheNameBetweenQuotes) {
    QueueRecorder driver;
    EXPECT_EQ(SendApn(&driver, L"internet"), 1);
    // A space inside the name is allowed and goes out unchanged.
    EXPECT_EQ(SendApn(&driver, L"my apn.example"), 1);
    EXPECT_THAT(driver.commands, ElementsAre("AT+CGDCONT=1,\"IP\",\"internet\"\r\n",
                                             "AT+CGDCONT=1,\"IP\",\"my apn.example\"\r\n"));
}

TEST(Apn, TheLongestNameFillsTheCommand) {
    QueueRecorder driver;
    EXPECT_EQ(SendApn(&driver, std::wstring(105, L'a')), 1);
    // Stops the test here if nothing was queued, since the next lines read element 0.
    ASSERT_EQ(driver.commands.size(), 1u);
    // 19 characters up to the opening quote, 105 of name, the closing quote and the two of the
    // line end make 127.
    EXPECT_EQ(driver.commands[0].size(), 127u);
    EXPECT_EQ(driver.commands[0], "AT+CGDCONT=1,\"IP\",\"" + std::string(105, 'a') + "\"\r\n");
}

TEST(Apn, ANameThatCouldChangeTheCommandIsRefused) {
    // One character over the limit, then quotes, control characters and non-ASCII letters. A quote
    // would close the name early and a carriage return would end the command. The last entry
    // passes its length because the string would otherwise stop at the null and become a plain
    // "a".
    const std::wstring refused[] = {
        std::wstring(106, L'a'),
        L"inter\"net",
        L"internet\"\r\nAT+CFUN=0",
        L"inter\rnet",
        L"inter\nnet",
        L"inter\tnet",
        L"inter\x7Fnet",
        L"caf\u00E9",
        L"\u201Dinternet\u201D",
        std::wstring(L"a\0b", 3),
    };
    for (const std::wstring& apn : refused) {
        QueueRecorder driver;
        EXPECT_FALSE(IsValidApn(apn));
        EXPECT_EQ(SendApn(&driver, apn), 0);
        EXPECT_THAT(driver.commands, IsEmpty());
    }
}

TEST(Apn, AnEmptyNameOrNoDriverQueuesNothing) {
    QueueRecorder driver;
    EXPECT_EQ(SendApn(&driver, L""), 0);
    // The same name is accepted with a driver, so only the null pointer can cause this 0.
    EXPECT_EQ(SendApn(nullptr, L"internet"), 0);
    EXPECT_THAT(driver.commands, IsEmpty());
}

}  // namespace
