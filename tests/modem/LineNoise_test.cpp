// A stick whose answer carries a stray NUL, over a real pseudo-terminal: the answer and its final
// result are both seen, so the command completes and the next one goes out.
#include <gtest/gtest.h>

#include <string>

#include "modem/HuaweiModem.h"
#include "support/DriverTestSupport.h"
#include "support/PtyPair.h"

namespace {

using namespace std::string_literals;

// The Huawei driver on a port of the test's choosing, without the start-up script.
class CLinkedHuawei : public CHuaweiModem {
public:
    explicit CLinkedHuawei(CWnd* owner) : CHuaweiModem(L"pty") {
        m_pOwner = owner;
        m_serial.m_pModem = this;
    }
    int Open(const std::wstring& port) { return m_serial.Open(port); }
};

TEST(LineNoise, ANulInsideAnAnswerLosesNeitherTheAnswerNorItsFinalResult) {
    PtyPair stick;
    RecordingOwner owner;
    CLinkedHuawei driver(owner.Owner());
    ASSERT_EQ(driver.Open(stick.SlaveName()), 1);
    driver.SendCommand("AT+CSQ\r\n");
    driver.SendCommand("ATI\r\n");

    EXPECT_EQ(stick.Receive(8), "AT+CSQ\r\n");
    stick.Send("\r\n+CSQ: 17,99\0\r\n\r\nOK\r\n"s);
    EXPECT_EQ(stick.Receive(5), "ATI\r\n");
    EXPECT_TRUE(owner.PumpUntil([&] { return owner.Has("MS_SIGNAL 17"); }, 2000));
    driver.Close();
}

}  // namespace
