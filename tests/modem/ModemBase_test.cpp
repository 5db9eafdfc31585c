// What the modem base does for every driver: names, entries, command queueing and shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/Modem.h"
#include "support/SerialProbe.h"

namespace {

// The least a concrete driver needs: it records the lines it is given and lets the tests reach the
// base's protected link and monitor handles. Initialize opens nothing, so the tests below run
// without a port.
class CBareModem : public CModem {
public:
    explicit CBareModem(std::wstring port) : CModem(std::move(port)) {}
    int Initialize(CWnd* /*owner*/) override { return 0; }
    void ParseLine(const char* line) override { lines.emplace_back(line); }

    CSerial& Serial() { return m_serial; }
    int MonitorPeriod() const { return m_monitorPeriod; }
    HANDLE MonitorThread() const { return m_hMonitorThread; }
    HANDLE MonitorStop() const { return m_hMonitorStop; }

    std::vector<std::string> lines;
};

// A driver that frames lines its own way still receives the link's chunks through OnDataReceived.
class CChunkModem : public CBareModem {
public:
    CChunkModem() : CBareModem(L"COM3") {}
    // The base's version is not called, so no line is framed and ParseLine stays unused. The chunk
    // is copied by its length, without relying on a closing NUL.
    void ProcessData(const char* data, DWORD length) override { chunks.emplace_back(data, length); }

    std::vector<std::string> chunks;
};

TEST(ModemBase, StartsWithItsPortNameTheDefaultPeriodAndNoEntries) {
    CBareModem modem(L"ttyUSB2");
    EXPECT_EQ(modem.GetPortName(), L"ttyUSB2");
    EXPECT_EQ(modem.MonitorPeriod(), 2000);
    EXPECT_EQ(modem.GetEntryCount(), 0);
}

TEST(ModemBase, EntryNamesOutsideTheListAreEmpty) {
    CBareModem modem(L"COM5");
    // A new modem has no entries, so even index 0 is outside the list, along with a negative and a
    // far too large one.
    for (int index : {-1, 0, 1, 1000}) {
        EXPECT_EQ(modem.GetEntryName(index), L"") << index;
    }
}

TEST(ModemBase, SendCommandQueuesOnTheLinkInOrder) {
    CBareModem modem(L"COM5");
    modem.SendCommand("ATZ\r\n");
    modem.SendCommand("ATI\r\n");
    std::string head;
    ASSERT_TRUE(SerialProbe::TakeSendTurn(modem.Serial(), head));
    EXPECT_EQ(head, "ATZ\r\n");
    // ATI gets its turn only after ATZ is completed, so without this call the second take would
    // fail.
    modem.Serial().CompleteCommand();
    ASSERT_TRUE(SerialProbe::TakeSendTurn(modem.Serial(), head));
    EXPECT_EQ(head, "ATI\r\n");
}

TEST(ModemBase, OnDataReceivedGoesThroughTheDriversProcessData) {
    CChunkModem modem;
    modem.OnDataReceived("OK\r\n", 4);
    EXPECT_EQ(modem.chunks, std::vector<std::string>{"OK\r\n"});
    EXPECT_TRUE(modem.lines.empty());
}

TEST(ModemBase, CloseWithoutInitializeOrMonitorClosesOnlyTheLink) {
    CBareModem modem(L"COM5");
    // Shows that the link does not start out closed, so the check after Close proves something.
    ASSERT_FALSE(SerialProbe::IsClosed(modem.Serial()));
    modem.Close();
    EXPECT_TRUE(SerialProbe::IsClosed(modem.Serial()));
    EXPECT_EQ(modem.MonitorThread(), nullptr);
    EXPECT_EQ(modem.MonitorStop(), nullptr);
}

TEST(ModemBase, CloseEndsTheMonitorAndClosesItsHandles) {
    CBareModem modem(L"COM5");
    modem.StartMonitor();
    // Copied while the monitor runs, so that the same handle can be tried again after Close.
    const HANDLE thread = modem.MonitorThread();
    // A timeout with a wait of zero means that the thread is still running.
    ASSERT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    modem.Close();
    // WAIT_FAILED shows that the handle itself is closed. A thread that had ended with its handle
    // still open would give WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(modem.MonitorStop(), 0), WAIT_FAILED);
    EXPECT_TRUE(SerialProbe::IsClosed(modem.Serial()));
}

}  // namespace
