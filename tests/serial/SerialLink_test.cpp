// The link over a real pseudo-terminal: commands paced by the modem's answers, reads framed into
// lines, an unplugged modem, and shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "modem/Modem.h"
#include "modem/OwnerMessages.h"
#include "serial/Serial.h"
#include "support/CpuTime.h"
#include "support/PtyPair.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A driver that records its lines and, as the real drivers do, completes the command in flight on a
// line containing "OK".
class CRecordingModem : public CModem {
public:
    CRecordingModem() : CModem(L"pty") { m_serial.m_pModem = this; }

    int Initialize(CWnd* /*owner*/) override { return 0; }
    void ParseLine(const char* line) override {
        {
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(line);
        }
        if (std::strstr(line, "OK") != nullptr) {
            m_serial.CompleteCommand();
        }
    }
    void OnDataReceived(const char* data, DWORD length) override {
        ++m_chunks;
        CModem::OnDataReceived(data, length);
    }

    CSerial& Serial() { return m_serial; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    int Chunks() const { return m_chunks; }

    // Whether `count` chunks have been read within two seconds.
    bool WaitForChunks(int count) const {
        const auto end = Clock::now() + 2s;
        while (m_chunks < count) {
            if (Clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The lines parsed so far, once `count` have come or two seconds have passed.
    std::vector<std::string> WaitForLines(std::size_t count) const {
        const auto end = Clock::now() + 2s;
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_lines.size() >= count || Clock::now() >= end) {
                    return m_lines;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::atomic<int> m_chunks = 0;
};

// The modem's side. It takes each command, keeps watching the line for `answerDelay` (so that a
// command written early is seen, and timed, as early), then answers OK, until it has answered
// `answers` commands; the command `swallowed` it takes without a word, as a stick that lost it.
// Arrivals and answers are timed.
class AnsweringPeer {
public:
    struct Arrival {
        std::string command;
        Clock::time_point at;
    };

    AnsweringPeer(const PtyPair& pty, std::chrono::milliseconds answerDelay, std::size_t answers,
                  std::string swallowed = {})
        : m_pty(pty),
          m_answerDelay(answerDelay),
          m_commands(answers),
          m_swallowed(std::move(swallowed)),
          m_thread([this] { Run(); }) {}
    ~AnsweringPeer() { Join(); }
    AnsweringPeer(const AnsweringPeer&) = delete;
    AnsweringPeer& operator=(const AnsweringPeer&) = delete;

    // Waits until every command has been answered (or five seconds have passed).
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    const std::vector<Arrival>& Arrivals() const { return m_arrivals; }
    const std::vector<Clock::time_point>& Answers() const { return m_answers; }

private:
    void Run() {
        std::string pending;
        std::size_t owed = 0;
        std::optional<Clock::time_point> answerDue;
        const auto end = Clock::now() + 5s;
        while (m_answers.size() < m_commands && Clock::now() < end) {
            pending += m_pty.ReadSome(2);
            const auto now = Clock::now();
            for (auto cut = pending.find("\r\n"); cut != std::string::npos; cut = pending.find("\r\n")) {
                m_arrivals.push_back({pending.substr(0, cut), now});
                pending.erase(0, cut + 2);
                owed += m_arrivals.back().command == m_swallowed ? 0 : 1;
            }
            if (owed > 0 && !answerDue) {
                answerDue = now + m_answerDelay;
            }
            if (answerDue && now >= *answerDue) {
                m_answers.push_back(Clock::now());
                m_pty.Send("\r\nOK\r\n");
                answerDue = --owed > 0 ? std::optional(Clock::now() + m_answerDelay) : std::nullopt;
            }
        }
    }

    const PtyPair& m_pty;
    const std::chrono::milliseconds m_answerDelay;
    const std::size_t m_commands;
    const std::string m_swallowed;
    std::vector<Arrival> m_arrivals;
    std::vector<Clock::time_point> m_answers;
    std::thread m_thread;
};

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_pty.SlaveName().empty());
        ASSERT_EQ(m_modem.Serial().Open(m_pty.SlaveName()), 1);
    }
    void TearDown() override {
        if (!m_closed) {
            m_modem.Close();
        }
    }

    // How long Close takes.
    Clock::duration TimedClose() {
        const auto start = Clock::now();
        m_modem.Close();
        m_closed = true;
        return Clock::now() - start;
    }

    PtyPair m_pty;
    CRecordingModem m_modem;
    bool m_closed = false;
};

TEST_F(SerialLinkTest, CommandsGoOutInQueueOrderEachOnlyAfterTheAnswerToTheOneBefore) {
    AnsweringPeer peer(m_pty, 150ms, 3);
    m_modem.SendCommand("ATZ\r\n");
    m_modem.SendCommand("ATI\r\n");
    m_modem.SendCommand("AT+CSQ\r\n");
    peer.Join();

    const auto& arrivals = peer.Arrivals();
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].command, "ATZ");
    EXPECT_EQ(arrivals[1].command, "ATI");
    EXPECT_EQ(arrivals[2].command, "AT+CSQ");
    ASSERT_EQ(peer.Answers().size(), 3u);
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GT(arrivals[i].at, peer.Answers()[i - 1]) << arrivals[i].command << " was written early";
    }
}

TEST_F(SerialLinkTest, WritesThatCompleteAtOnceAreAtLeastFiftyMillisecondsApart) {
    AnsweringPeer peer(m_pty, 0ms, 3);
    const auto queued = Clock::now();
    m_modem.SendCommand("AT^SYSINFO\r\n");
    m_modem.SendCommand("AT+COPS?\r\n");
    m_modem.SendCommand("AT+CSQ\r\n");
    peer.Join();

    const auto& arrivals = peer.Arrivals();
    const auto& answers = peer.Answers();
    ASSERT_EQ(arrivals.size(), 3u);
    ASSERT_EQ(answers.size(), 3u);
    // Each write is issued no earlier than what released it: the queuing for the first, the answer
    // to the one before for the others. The pause after a write puts the next one's arrival at
    // least 50 ms after that moment, and a late delivery or a slow thread only lengthens the gap.
    // Without the pause all three arrive within a few milliseconds.
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const Clock::time_point previousReleased = i == 1 ? queued : answers[i - 2];
        EXPECT_GE(arrivals[i].at - previousReleased, 50ms) << arrivals[i].command;
    }
}

TEST_F(SerialLinkTest, ALineSplitAcrossReadsReachesTheParserWhole) {
    // Each piece goes once the reader has taken what came before, so no two share a read.
    m_pty.Send("\r\n+CSQ: 1");
    ASSERT_TRUE(m_modem.WaitForChunks(1));
    m_pty.Send("7,99\r\n\r\nO");
    ASSERT_TRUE(m_modem.WaitForChunks(2));
    m_pty.Send("K\r\n");
    EXPECT_EQ(m_modem.WaitForLines(2), (std::vector<std::string>{"+CSQ: 17,99", "OK"}));
    EXPECT_GE(m_modem.Chunks(), 3);
}

TEST_F(SerialLinkTest, CloseReturnsAtOnceWhileTheReaderWaitsForDataAndTheWriterIsIdle) {
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(TimedClose(), 2000ms);
}

// A link whose modem has an owner window from before the link's threads start, as a driver's
// Initialize gives it one; the window counts the removals it is told of.
class OwnedSerialLinkTest : public SerialLinkTest {
protected:
    void SetUp() override {
        m_window = tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM, LPARAM) {
            m_removals += message == WM_MODEM_REMOVED ? 1 : 0;
            return LRESULT{0};
        });
        m_owner.emplace(m_window);
        m_modem.SetOwner(&*m_owner);
        SerialLinkTest::SetUp();
    }
    void TearDown() override {
        SerialLinkTest::TearDown();
        DestroyWindow(m_window);
    }

    HWND m_window = nullptr;
    std::optional<CWnd> m_owner;
    int m_removals = 0;
};

TEST_F(OwnedSerialLinkTest, AnUnpluggedModemIsToldToTheOwnerOnceAndTheReaderThenRestsUntilClose) {
    m_pty.Unplug();

    const auto deadline = Clock::now() + 2s;
    while (m_removals == 0 && Clock::now() < deadline) {
        tovisk::win32::PumpMessages(20);
    }
    EXPECT_EQ(m_removals, 1);
    // A dead port neither costs the reader time nor makes it tell the owner again.
    const auto before = CpuTimeUsed();
    tovisk::win32::PumpMessages(300);
    tovisk::win32::PumpMessages(0);
    EXPECT_LT(CpuTimeUsed() - before, 100ms);
    EXPECT_EQ(m_removals, 1);
    EXPECT_LT(TimedClose(), 2000ms);
}

TEST_F(SerialLinkTest, AWriteTheModemNeverTakesIsGivenUpAndCloseStillReturns) {
    // Far more than a pty holds, and nobody reads the other end: the write stays pending.
    m_modem.SendCommand(std::string(256 * 1024, 'A') + "\r\n");
    std::this_thread::sleep_for(700ms);
    EXPECT_LT(TimedClose(), 2000ms);
}

// The log of a test, in a folder of its own made the current one.
class LoggedSerialLinkTest : public SerialLinkTest {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-serial-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
        SerialLinkTest::SetUp();
    }
    void TearDown() override {
        SerialLinkTest::TearDown();
        CLog::Shutdown();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    std::string LogText() const {
        std::ifstream file(m_folder / "Log.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

TEST_F(LoggedSerialLinkTest, ACommandTheModemSwallowsIsGivenUpAfterItsWaitAndTheNextGoesOut) {
    constexpr auto kWait = 500ms;
    m_modem.Serial().SetAnswerWaits({10000, static_cast<DWORD>(kWait.count())});
    AnsweringPeer peer(m_pty, 0ms, 2, "AT+CSQ");
    m_modem.SendCommand("ATZ\r\n");
    m_modem.SendCommand("AT+CSQ\r\n");
    m_modem.SendCommand("ATI\r\n");
    peer.Join();

    const auto& arrivals = peer.Arrivals();
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[1].command, "AT+CSQ");
    EXPECT_EQ(arrivals[2].command, "ATI");
    // The swallowed command is written no earlier than the answer that released it, so ATI arriving
    // a whole wait after that answer is a lower bound that late delivery cannot shorten; the wait is
    // counted in whole milliseconds of the tick count, which may cost it one.
    ASSERT_FALSE(peer.Answers().empty());
    EXPECT_GE(arrivals[2].at - peer.Answers()[0], kWait - 1ms);
    const std::string log = LogText();
    EXPECT_NE(log.find("Warning : No answer from the modem to AT+CSQ\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("No answer from the modem to ATZ"), std::string::npos) << log;
    EXPECT_EQ(log.find("No answer from the modem to ATI"), std::string::npos) << log;
}

TEST(SerialLink, CloseAfterAFailedOpenReturns) {
    CRecordingModem modem;
    EXPECT_EQ(modem.Serial().Open(L"/dev/no-such-modem-port"), 0);
    const auto start = Clock::now();
    modem.Close();
    EXPECT_LT(Clock::now() - start, 2000ms);
}

TEST(SerialLink, OpenWithoutAModemToDeliverToFails) {
    PtyPair pty;
    CSerial serial;
    EXPECT_EQ(serial.Open(pty.SlaveName()), 0);
    serial.Close();
}

}  // namespace
