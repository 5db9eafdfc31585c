/*
 * Exercises the simulated dial-up backend through the same Ras calls a program makes, with the sim
 * functions setting up faults, delays and figures around them. A dial returns at once and its
 * progress arrives later on another thread, so the tests wait on Reports before they look at
 * status, statistics or the reported sequence. The sim settings and Reports are shared by all
 * tests in the process. A fault or a rate is therefore set before the call it should affect, and
 * the fixture resets both around each test.
 */
#include "ras/SimulatedRas.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "ras/RasBackend.h"
#include "support/RasTestSupport.h"

namespace tovisk::ras {
namespace {

using test::DialEntry;
using test::Report;
using test::Reports;
using namespace std::chrono_literals;

// Puts every test on the simulated backend with no delay between states. A test that has already
// lost or hung up its connection must set m_connection to null, or TearDown hangs up a dead
// handle.
class SimulatedRasTest : public testing::Test {
protected:
    void SetUp() override {
        SelectBackend(BackendKind::Simulated);
        sim::Reset();
        sim::SetStateDelay(0);
        // Cleared last, so reports that arrived from an earlier test's dial up to this point don't
        // count in this one.
        Reports::Clear();
    }
    void TearDown() override {
        // The reset comes before the hang-up because a test may end with a refusal from FailHangUp
        // still set.
        sim::Reset();
        if (m_connection != nullptr) {
            RasHangUpW(m_connection);
        }
    }

    // The handle lands in m_connection, which stays null when the dial is refused.
    DWORD Dial() { return DialEntry(L"Demo Internet", L"web", L"web", m_connection); }

    RASCONNSTATUSW Status() const {
        RASCONNSTATUSW status{};
        // Ras structures carry their own size, which must be filled in before the call.
        status.dwSize = sizeof(status);
        EXPECT_EQ(RasGetConnectStatusW(m_connection, &status), 0u);
        return status;
    }

    HRASCONN m_connection = nullptr;
};

// The first call has no buffer and a size of 0, so it fails but leaves the needed size in bytes.
// The second passes that size on with room for one record.
TEST_F(SimulatedRasTest, DefaultPhonebookHasTheDemoEntry) {
    DWORD bytes = 0;
    DWORD count = 0;
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, nullptr, &bytes, &count), ERROR_BUFFER_TOO_SMALL);
    RASENTRYNAMEW record{};
    record.dwSize = sizeof(record);
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, &record, &bytes, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(record.szEntryName, L"Demo Internet");
}

TEST_F(SimulatedRasTest, DefaultEntriesOutliveAReset) {
    sim::SetDefaultEntries({L"Home", L"Work \u00FC"});
    sim::Reset();
    DWORD bytes = 0;
    DWORD count = 0;
    RASENTRYNAMEW records[2]{};
    // Only the first record of the array needs its size set; bytes tells the call how many records
    // fit.
    records[0].dwSize = sizeof(RASENTRYNAMEW);
    bytes = sizeof(records);
    ASSERT_EQ(RasEnumEntriesW(nullptr, nullptr, records, &bytes, &count), 0u);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(records[0].szEntryName, L"Home");
    EXPECT_STREQ(records[1].szEntryName, L"Work \u00FC");
    // A reset keeps the default entries, as shown above, so they have to be put back by hand for
    // the tests that follow.
    sim::SetDefaultEntries({L"Demo Internet"});
}

TEST_F(SimulatedRasTest, DialReportsEveryStateInOrderOnTheServiceThread) {
    ASSERT_EQ(Dial(), 0u);
    EXPECT_NE(m_connection, nullptr);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    std::vector<Report> expected;
    // Built from the simulation's own list of states, so the test checks order and completeness
    // without repeating the list.
    for (const RASCONNSTATE state : sim::DialStates()) {
        expected.push_back({state, 0});
    }
    EXPECT_EQ(Reports::Get(), expected);
    EXPECT_EQ(expected.back().state, RASCS_Connected);
    EXPECT_NE(Reports::LastThread(), std::this_thread::get_id());
    EXPECT_EQ(Status().rasconnstate, RASCS_Connected);
}

// The dial itself still returns 0, because the failure comes later as a report. After it the
// connection rests in the failed state with the error in its status.
TEST_F(SimulatedRasTest, InjectedFailureEndsTheDialAtItsState) {
    ASSERT_TRUE(sim::FailAt(RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE));
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Authenticate));
    // Leaves time for a wrong further report to arrive before the list is read.
    std::this_thread::sleep_for(100ms);
    const std::vector<Report> reports = Reports::Get();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (Report{RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE}));
    // Five states go through before the failing one, and nothing follows it.
    EXPECT_EQ(reports.size(), 6u);
    EXPECT_EQ(Status().rasconnstate, RASCS_Authenticate);
    EXPECT_EQ(Status().dwError, ERROR_AUTHENTICATION_FAILURE);
    // The failed dial stays hang-up-able, so its caller can release it.
    EXPECT_EQ(RasHangUpW(m_connection), 0u);
    EXPECT_EQ(RasHangUpW(m_connection), ERROR_INVALID_HANDLE);
    m_connection = nullptr;
}

// A state outside the dial's sequence is turned down and leaves no failure behind, so the next
// dial connects with error 0.
TEST_F(SimulatedRasTest, FailureOnlyAtAStateTheDialReports) {
    EXPECT_FALSE(sim::FailAt(RASCS_AuthCallback, ERROR_AUTHENTICATION_FAILURE));
    ASSERT_EQ(Dial(), 0u);
    EXPECT_TRUE(Reports::WaitForState(RASCS_Connected));
    EXPECT_EQ(Reports::Get().back().error, 0u);
}

// Unlike an injected failure, a refusal comes back from the dial call itself, with no handle and
// no reports. Setting 0 lifts it.
TEST_F(SimulatedRasTest, RefusedDialStartsNothing) {
    sim::RefuseDial(ERROR_PORT_NOT_AVAILABLE);
    EXPECT_EQ(Dial(), ERROR_PORT_NOT_AVAILABLE);
    EXPECT_EQ(m_connection, nullptr);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(Reports::Get().empty());
    sim::RefuseDial(0);
    EXPECT_EQ(Dial(), 0u);
}

TEST_F(SimulatedRasTest, RefusedHangUpChangesNothing) {
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    sim::FailHangUp(ERROR_INVALID_HANDLE);
    EXPECT_EQ(RasHangUpW(m_connection), ERROR_INVALID_HANDLE);
    // The error was ERROR_INVALID_HANDLE, yet the connection is still up and can be hung up once
    // the refusal is lifted.
    EXPECT_EQ(Status().rasconnstate, RASCS_Connected);
    sim::FailHangUp(0);
    EXPECT_EQ(RasHangUpW(m_connection), 0u);
    m_connection = nullptr;
}

TEST_F(SimulatedRasTest, NothingIsReportedAfterAHangUp) {
    sim::SetStateDelay(50);
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_PortOpened));
    ASSERT_EQ(RasHangUpW(m_connection), 0u);
    // Counted right after the hang-up returns, so a report that came any later would make the two
    // sizes differ.
    const std::size_t reported = Reports::Get().size();
    // At 50 ms a state this is time for twelve more steps, had the dial gone on.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(Reports::Get().size(), reported);
    // Status() can't be used here, since it expects the call to succeed.
    RASCONNSTATUSW status{};
    status.dwSize = sizeof(status);
    EXPECT_EQ(RasGetConnectStatusW(m_connection, &status), ERROR_INVALID_HANDLE);
    m_connection = nullptr;
}

TEST_F(SimulatedRasTest, CountersGrowWhileConnected) {
    // The rates are bytes per second and the duration is in milliseconds, so 1000 gives one byte
    // sent per millisecond and 2000 gives two received. After 300 ms that is at least 300 and 600.
    sim::SetByteRates(1000, 2000);
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    std::this_thread::sleep_for(300ms);
    RAS_STATS statistics{};
    statistics.dwSize = sizeof(statistics);
    ASSERT_EQ(RasGetConnectionStatistics(m_connection, &statistics), 0u);
    EXPECT_GE(statistics.dwConnectDuration, 300u);
    EXPECT_GE(statistics.dwBytesXmited, 300u);
    EXPECT_GE(statistics.dwBytesRcved, 600u);
    // One reading of the clock gives all three figures.
    EXPECT_EQ(statistics.dwBytesXmited, statistics.dwConnectDuration);
    EXPECT_EQ(statistics.dwBytesRcved, 2 * statistics.dwConnectDuration);
}

TEST_F(SimulatedRasTest, ScriptedReadsComeInOrderAndTheLastStays) {
    // Each row is error, bytes sent, bytes received and duration. The first read gives 10, 20 and
    // 1999, the second fails, and the third and fourth both give the last row.
    sim::ScriptStatistics({{0, 10, 20, 1999}, {ERROR_STATISTICS_UNAVAILABLE, 0, 0, 0}, {0, 30, 40, 3000}});
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    RAS_STATS statistics{};
    statistics.dwSize = sizeof(statistics);
    ASSERT_EQ(RasGetConnectionStatistics(m_connection, &statistics), 0u);
    EXPECT_EQ(statistics.dwBytesXmited, 10u);
    EXPECT_EQ(statistics.dwConnectDuration, 1999u);
    EXPECT_EQ(RasGetConnectionStatistics(m_connection, &statistics), ERROR_STATISTICS_UNAVAILABLE);
    for (int read = 0; read < 2; ++read) {
        ASSERT_EQ(RasGetConnectionStatistics(m_connection, &statistics), 0u);
        EXPECT_EQ(statistics.dwBytesRcved, 40u);
    }
}

TEST_F(SimulatedRasTest, DroppedLinkReportsDisconnectedOnce) {
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Connected));
    sim::DropConnections(ERROR_DISCONNECTION);
    ASSERT_TRUE(Reports::WaitForState(RASCS_Disconnected));
    EXPECT_EQ(Reports::Get().back(), (Report{RASCS_Disconnected, ERROR_DISCONNECTION}));
    // The link is gone by itself: there is nothing left to hang up.
    EXPECT_EQ(RasHangUpW(m_connection), ERROR_INVALID_HANDLE);
    m_connection = nullptr;
}

// What the link observer was told, in order, and what the dialler had been told by then.
class LinkRecord {
public:
    // The returned function keeps a pointer to this record, so the observer must be unset before
    // the record goes. It also needs at least one report to exist, because it reads the last one.
    sim::LinkObserver Observer() {
        return [this](bool up) {
            std::lock_guard hold(m_lock);
            m_told.push_back({up, Reports::States().back()});
            m_changed.notify_all();
        };
    }
    // Returns false after 10 s. More reports than asked for also satisfy it, so callers check the
    // exact count themselves.
    bool WaitForCount(std::size_t count) {
        std::unique_lock hold(m_lock);
        return m_changed.wait_for(hold, 10s, [&] { return m_told.size() >= count; });
    }
    std::vector<std::pair<bool, RASCONNSTATE>> Told() {
        std::lock_guard hold(m_lock);
        return m_told;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<bool, RASCONNSTATE>> m_told;
};

TEST_F(SimulatedRasTest, TheLinkObserverHearsOfEachLinkComingUpAndGoingDown) {
    struct Ending {
        const char* name;
        bool hangUp;
    };
    for (const Ending ending : {Ending{"hung up", true}, Ending{"dropped", false}}) {
        SCOPED_TRACE(ending.name);
        // Each round starts with no reports, so the state noted with a link event belongs to this
        // round's dial.
        Reports::Clear();
        LinkRecord record;
        sim::SetLinkObserver(record.Observer());
        ASSERT_EQ(Dial(), 0u);
        ASSERT_TRUE(record.WaitForCount(1));
        if (ending.hangUp) {
            ASSERT_EQ(RasHangUpW(m_connection), 0u);
        } else {
            sim::DropConnections(ERROR_DISCONNECTION);
        }
        // Either ending leaves the handle dead.
        m_connection = nullptr;
        ASSERT_TRUE(record.WaitForCount(2));
        // Up only once the dialler knows it is connected.
        const std::vector<std::pair<bool, RASCONNSTATE>> told = record.Told();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0], std::make_pair(true, RASCS_Connected));
        // Only the direction is checked here; the dialler's last state is left open for both
        // endings.
        EXPECT_FALSE(told[1].first);
        sim::SetLinkObserver({});
    }
}

TEST_F(SimulatedRasTest, ADialHungUpBeforeItConnectedTellsTheLinkObserverNothing) {
    LinkRecord record;
    sim::SetLinkObserver(record.Observer());
    sim::SetStateDelay(50);
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(Reports::WaitForState(RASCS_PortOpened));
    ASSERT_EQ(RasHangUpW(m_connection), 0u);
    m_connection = nullptr;
    // A second dial that connects is the bound: its report comes after anything the first could send.
    sim::SetStateDelay(0);
    ASSERT_EQ(Dial(), 0u);
    ASSERT_TRUE(record.WaitForCount(1));
    EXPECT_EQ(record.Told().size(), 1u);
    // Unset before the record is destroyed, since TearDown still hangs up the second connection.
    sim::SetLinkObserver({});
}

}  // namespace
}  // namespace tovisk::ras
