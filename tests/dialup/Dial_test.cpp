// Dialing, the progress callback and the hang-up against the simulated dial-up service, with a
// message-only owner window.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "dialup/Dialup.h"
#include "dialup/PhonebookEntries.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "support/DialupTestSupport.h"
#include "win32/MessageBoxRecorder.h"

namespace tovisk::dialup::test {
namespace {

using namespace std::chrono_literals;
namespace sim = tovisk::ras::sim;

// Looks only at the newest message, whose wParam carries the connection state. An empty list is
// false, so it can serve as a condition to pump for.
bool EndsWith(const std::vector<Message>& messages, RASCONNSTATE state) {
    return !messages.empty() && messages.back().wParam == state;
}

// The lParam carries the error code, 0 while the dial goes well.
bool HasError(const std::vector<Message>& messages) {
    return !messages.empty() && messages.back().lParam != 0;
}

class DialTest : public SimulatedDialupTest {
protected:
    // Asks the service about a connection; `result` receives the call's return code, which is how
    // a test learns that a handle is no longer valid. dwSize has to be set before the call, as it
    // tells the service which version of the structure it is given.
    static RASCONNSTATUSW StatusOf(HRASCONN connection, DWORD& result) {
        RASCONNSTATUSW status{};
        status.dwSize = sizeof(status);
        result = RasGetConnectStatusW(connection, &status);
        return status;
    }

    // Keeps the message boxes shown during a test, so that a test can check their text or that
    // there were none.
    tovisk::win32::MessageBoxRecorder m_boxes{IDOK};
};

TEST_F(DialTest, SuccessfulDialPostsEveryStateAndEndsConnected) {
    // The pause of 200 ms before the first state keeps the dial under way while the checks after
    // Dial run. Without it the dial could be connected already and g_bDialing false.
    sim::SetStateDelay(RASCS_OpenPort, 200);
    ASSERT_EQ(Dial(L"Demo Internet", L"web", L"web"), 1);
    EXPECT_TRUE(g_bDialing);
    EXPECT_FALSE(g_bConnected);
    EXPECT_NE(g_hRasConn.load(), nullptr);

    ASSERT_TRUE(
        m_owner.PumpUntil(WM_DIAL_PROGRESS, [](const auto& m) { return EndsWith(m, RASCS_Connected); }));
    const std::vector<Message> progress = m_owner.Received(WM_DIAL_PROGRESS);
    // Has to be an ASSERT, because the loop below uses the same index for both lists. Equal sizes
    // and equal entries together mean that each state was posted once and in order.
    ASSERT_EQ(progress.size(), sim::DialStates().size());
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].wParam, sim::DialStates()[i]);
        EXPECT_EQ(progress[i].lParam, 0);
    }
    EXPECT_TRUE(g_bConnected);
    EXPECT_FALSE(g_bDialing);
    DWORD result = 0;
    EXPECT_EQ(StatusOf(g_hRasConn, result).rasconnstate, RASCS_Connected);
    EXPECT_TRUE(m_boxes.boxes().empty());
}

TEST_F(DialTest, HangUpForgetsTheConnectionAndPostsDisconnected) {
    Connect();
    // Copied because HangUp clears g_hRasConn; the copy is needed to ask about the old connection
    // afterwards.
    const HRASCONN connection = g_hRasConn;
    EXPECT_EQ(HangUp(), 1);
    EXPECT_EQ(g_hRasConn.load(), nullptr);
    EXPECT_FALSE(g_bConnected);
    ASSERT_TRUE(
        m_owner.PumpUntil(WM_DIAL_PROGRESS, [](const auto& m) { return EndsWith(m, RASCS_Disconnected); }));
    EXPECT_EQ(m_owner.Received(WM_DIAL_PROGRESS).back().lParam, 0);
    DWORD result = 0;
    StatusOf(connection, result);
    EXPECT_EQ(result, ERROR_INVALID_HANDLE);
}

TEST_F(DialTest, HangingUpADialUnderWayEndsTheDialAndAllowsANewOne) {
    // A whole second before the first state, so that HangUp surely comes while the dial is still
    // running.
    sim::SetStateDelay(RASCS_OpenPort, 1000);
    ASSERT_EQ(Dial(L"Demo Internet", L"web", L"web"), 1);
    EXPECT_EQ(HangUp(), 1);
    EXPECT_FALSE(g_bDialing);
    EXPECT_FALSE(g_bConnected);
    ASSERT_TRUE(
        m_owner.PumpUntil(WM_DIAL_PROGRESS, [](const auto& m) { return EndsWith(m, RASCS_Disconnected); }));
    sim::SetStateDelay(RASCS_OpenPort, 0);
    // A result of 1 shows that the dial that was cut short left no state behind that would refuse
    // another.
    EXPECT_EQ(Dial(L"Demo Internet", L"web", L"web"), 1);
}

TEST_F(DialTest, AuthenticationFailureIsHungUpBeforeItIsPosted) {
    // The handle is read after Dial returns; with every state reported at once the failure could
    // already have hung it up and forgotten it by then. A pause before the first state leaves the
    // test its handle, however loaded the machine.
    sim::SetStateDelay(RASCS_OpenPort, 1000);
    // The dial itself still starts and returns 1; the failure arrives later, through the progress
    // callback, when authentication is reached.
    ASSERT_TRUE(sim::FailAt(RASCS_Authenticate, ERROR_AUTHENTICATION_FAILURE));
    ASSERT_EQ(Dial(L"Demo Internet", L"web", L"wrong"), 1);
    const HRASCONN connection = g_hRasConn;
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(m_owner.PumpUntil(WM_DIAL_PROGRESS, HasError));
    const Message last = m_owner.Received(WM_DIAL_PROGRESS).back();
    EXPECT_EQ(last.wParam, RASCS_Authenticate);
    EXPECT_EQ(last.lParam, static_cast<LPARAM>(ERROR_AUTHENTICATION_FAILURE));
    // By the time the window sees the error the connection has been hung up and forgotten.
    DWORD result = 0;
    // Asked only after the error message was received, so an invalid handle here proves the order:
    // hang up first, post second.
    StatusOf(connection, result);
    EXPECT_EQ(result, ERROR_INVALID_HANDLE);
    EXPECT_EQ(g_hRasConn.load(), nullptr);
    EXPECT_FALSE(g_bDialing);
    EXPECT_FALSE(g_bConnected);
}

TEST_F(DialTest, RefusedDialShowsOneBoxAndAllowsANewDial) {
    // The service refuses the call itself, so no connection and no progress messages come into
    // being, and Dial returns 0.
    sim::RefuseDial(ERROR_PORT_NOT_AVAILABLE);
    EXPECT_EQ(Dial(L"Demo Internet", L"web", L"web"), 0);
    EXPECT_FALSE(g_bDialing);
    const auto boxes = m_boxes.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    WCHAR text[256];
    // The expected text is taken from the service, so the test holds whatever its wording is.
    ASSERT_EQ(RasGetErrorStringW(ERROR_PORT_NOT_AVAILABLE, text, 256), 0u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, L"Error");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[0].owner, nullptr);

    // A code of 0 lifts the refusal, and the dial that follows must then connect.
    sim::RefuseDial(0);
    Connect();
}

TEST_F(DialTest, FailedHangUpChangesNothing) {
    Connect();
    const HRASCONN connection = g_hRasConn;
    // Counted after connecting, so that any message posted by the failed hang-up would raise the
    // number.
    const std::size_t posted = m_owner.Received(WM_DIAL_PROGRESS).size();
    sim::FailHangUp(ERROR_INVALID_HANDLE);
    EXPECT_EQ(HangUp(), 0);
    EXPECT_TRUE(g_bConnected);
    EXPECT_EQ(g_hRasConn.load(), connection);
    // Messages arrive late, if at all, so the absence of one can only be shown by pumping for a
    // while.
    m_owner.PumpFor(200ms);
    EXPECT_EQ(m_owner.Received(WM_DIAL_PROGRESS).size(), posted);
}

TEST_F(DialTest, DroppedLinkClearsTheStateAndPostsItsError) {
    Connect();
    sim::DropConnections(ERROR_DISCONNECTION);
    ASSERT_TRUE(
        m_owner.PumpUntil(WM_DIAL_PROGRESS, [](const auto& m) { return EndsWith(m, RASCS_Disconnected); }));
    // The error tells a lost link from a requested hang-up: both end in RASCS_Disconnected, but a
    // hang-up posts it with an lParam of 0.
    EXPECT_EQ(m_owner.Received(WM_DIAL_PROGRESS).back().lParam, static_cast<LPARAM>(ERROR_DISCONNECTION));
    EXPECT_EQ(g_hRasConn.load(), nullptr);
    EXPECT_FALSE(g_bConnected);
    EXPECT_FALSE(g_bDialing);
}

// Without a window to report to (no modem driver loaded the phonebook) the dial still runs.
TEST_F(DialTest, DialWithoutOwnerKeepsTheState) {
    g_pDialOwner = nullptr;
    ASSERT_EQ(Dial(L"Demo Internet", L"web", L"web"), 1);
    // No message can announce the end of a dial without an owner, so the test polls the flag
    // instead, for at most ten seconds.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!g_bConnected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(g_bConnected);
    EXPECT_FALSE(g_bDialing);
    EXPECT_TRUE(m_owner.Received(WM_DIAL_PROGRESS).empty());
}

TEST_F(DialTest, AReleasedOwnerIsToldNothingMore) {
    Connect();
    OwnerWindow successor;
    // Releasing a window that is not the owner must change nothing; otherwise a window closing
    // late could silence the one that took over from it.
    ReleaseDialOwner(successor.Wnd());
    EXPECT_EQ(g_pDialOwner.load(), m_owner.Wnd()) << "only the owner itself lets go";

    ReleaseDialOwner(m_owner.Wnd());
    EXPECT_EQ(g_pDialOwner.load(), nullptr);
    const std::size_t posted = m_owner.Received(WM_DIAL_PROGRESS).size();
    EXPECT_EQ(HangUp(), 1);
    // Calls the callback directly, as the service would for a dropped link, so that a report with
    // an error is tried as well as the one from HangUp.
    RasDialCallback(0, RASCS_Disconnected, ERROR_DISCONNECTION);
    // Both reports were posted, or dropped, on this thread: they would be in the queue by now.
    tovisk::win32::PumpMessages(0);
    EXPECT_EQ(m_owner.Received(WM_DIAL_PROGRESS).size(), posted);
    EXPECT_FALSE(g_bConnected);
}

// The notifier thread may read the owner just as its window goes: once the release has returned,
// the owner is never touched again. ThreadSanitizer and AddressSanitizer see any access after it.
TEST_F(DialTest, AReportRacingTheReleaseNeverReachesTheOwnerAfterIt) {
    // A CWnd of its own on the same window handle, so that the object can be destroyed while the
    // notifier thread is still posting.
    auto owner = std::make_unique<CWnd>(m_owner.Wnd()->GetSafeHwnd());
    g_pDialOwner = owner.get();
    std::atomic<int> reports = 0;
    std::atomic<bool> done = false;
    std::thread notifier([&] {
        while (!done) {
            PostDialProgress(RASCS_OpenPort, 0);
            ++reports;
        }
    });
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Waits until the notifier is well under way, so that the release below really falls among its
    // reports. The deadline keeps a stuck thread from hanging the test.
    while (reports < 100 && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    ReleaseDialOwner(owner.get());
    // Destroyed at once after the release: any later use of the pointer by the notifier is then a
    // use of freed memory, which the sanitizers report.
    owner.reset();
    const int released = reports;
    // A hundred more reports have to finish after the owner is gone, otherwise the test could end
    // before a late access had a chance to happen. Both waits share one deadline.
    while (reports < released + 100 && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    // Must be set before the join, since the notifier's loop ends only on this flag.
    done = true;
    notifier.join();
    EXPECT_GE(reports, released + 100);
}

// Lengths in characters of the three texts given to Dial; `name` becomes part of the test's name.
struct LongTextCase {
    const char* name;
    std::size_t entry;
    std::size_t user;
    std::size_t password;
};

class TooLongTextTest : public DialTest, public testing::WithParamInterface<LongTextCase> {};

TEST_P(TooLongTextTest, IsRefusedBeforeAnythingStarts) {
    const LongTextCase& row = GetParam();
    // The long entry is put in the phonebook first, so that the refusal comes from its length and
    // not from an unknown name.
    sim::SetEntries({std::wstring(row.entry, L'e')});
    EXPECT_EQ(
        Dial(std::wstring(row.entry, L'e'), std::wstring(row.user, L'u'), std::wstring(row.password, L'p')),
        0);
    EXPECT_FALSE(g_bDialing);
    EXPECT_EQ(g_hRasConn.load(), nullptr);
    const auto boxes = m_boxes.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Entry name, user name or password is too long");
    EXPECT_EQ(boxes[0].caption, L"Error");
    // Gives a dial started by mistake time to post something before the queue is found empty.
    m_owner.PumpFor(100ms);
    EXPECT_TRUE(m_owner.Received(WM_DIAL_PROGRESS).empty());
}

// Each row makes one field 257 characters long, one over the limit, and keeps the other two short,
// so that each field's own check is what refuses the dial.
INSTANTIATE_TEST_SUITE_P(Fields, TooLongTextTest,
                         testing::Values(LongTextCase{"EntryName", 257, 3, 3},
                                         LongTextCase{"UserName", 12, 257, 3},
                                         LongTextCase{"Password", 12, 3, 257}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of the limit: all three texts at 256 characters are accepted together, and the
// dial runs through to the connection.
TEST_F(DialTest, TextsOf256CharactersFitTheRecord) {
    const std::wstring entry(256, L'e');
    sim::SetEntries({entry});
    ASSERT_EQ(Dial(entry, std::wstring(256, L'u'), std::wstring(256, L'p')), 1);
    EXPECT_TRUE(m_boxes.boxes().empty());
    EXPECT_TRUE(
        m_owner.PumpUntil(WM_DIAL_PROGRESS, [](const auto& m) { return EndsWith(m, RASCS_Connected); }));
}

}  // namespace
}  // namespace tovisk::dialup::test
