/*
 * Gives dialing tests a window to report to, a folder to log in and a simulated service to dial.
 * Messages reach the owner window's callback while the test pumps and are stored in a shared
 * vector, which PumpUntil filters and checks between pumps. SimulatedDialupTest puts these
 * together: SetUp resets the dial-up state and loads the phonebook with the owner window, after
 * which Connect can dial.
 */
#include "support/DialupTestSupport.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "dialup/PhonebookEntries.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "ras/SystemBus.h"

namespace tovisk::dialup::test {

namespace {

[[maybe_unused]] testing::Environment* const g_layerShutdown =
    testing::AddGlobalTestEnvironment(new DialupLayerShutdown);

}  // namespace

OwnerWindow::OwnerWindow() : m_received(std::make_shared<std::vector<Message>>()) {
    // The callback captures a share of the vector instead of `this`, so a message handled while
    // the window is being destroyed still has a place to go.
    auto received = m_received;
    m_wnd = std::make_unique<CWnd>(tovisk::win32::CreateMessageWindow(
        [received](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            received->push_back({message, wParam, lParam});
            return 0;
        }));
}

OwnerWindow::~OwnerWindow() {
    DestroyWindow(m_wnd->GetSafeHwnd());
}

std::vector<Message> OwnerWindow::Received(UINT message) const {
    std::vector<Message> matching;
    for (const Message& received : *m_received) {
        if (received.message == message) {
            matching.push_back(received);
        }
    }
    return matching;
}

// `done` is checked before the first pump, so messages already received can satisfy it. The time
// is checked only between pumps, so the wait may overrun by one of them.
bool OwnerWindow::PumpUntil(UINT message, const std::function<bool(const std::vector<Message>&)>& done,
                            std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done(Received(message))) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        tovisk::win32::PumpMessages(20);
    }
    return true;
}

void OwnerWindow::PumpFor(std::chrono::milliseconds period) {
    const auto until = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < until) {
        tovisk::win32::PumpMessages(20);
    }
}

WorkFolder::WorkFolder() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-dialup-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    m_folder = pattern;
    std::filesystem::current_path(m_folder);
}

// The log is closed and the old working folder restored before the deletion. The error code
// overload keeps a failed removal from throwing out of the destructor.
WorkFolder::~WorkFolder() {
    CLog::Shutdown();
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// If there is no Log.txt, the result is an empty string.
std::string WorkFolder::Log() const {
    CLog::Shutdown();
    std::ifstream file(m_folder / "Log.txt");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void SimulatedDialupTest::SetUp() {
    ResetDialupState();
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
    tovisk::ras::sim::Reset();
    tovisk::ras::sim::SetStateDelay(0);
    // The machine's own ModemManager would add its hint to the texts the tests compare.
    tovisk::ras::SetSystemBusSocket("");
    // Loaded after the backend is selected and reset, so the entries come from the simulated
    // service.
    CPhonebookEntries entries;
    ASSERT_EQ(entries.Load(m_owner.Wnd()), 1);
}

void SimulatedDialupTest::TearDown() {
    tovisk::ras::sim::Reset();
    ResetDialupState();
}

void SimulatedDialupTest::Connect() {
    // The count taken beforehand keeps an earlier connection from passing for this one: with 3
    // reports already there, at least a 4th must arrive and the newest must be RASCS_Connected. A
    // failed assertion leaves only Connect, not the test that called it.
    const std::size_t before = m_owner.Received(WM_DIAL_PROGRESS).size();
    ASSERT_EQ(Dial(L"Demo Internet", L"web", L"web"), 1);
    ASSERT_TRUE(m_owner.PumpUntil(WM_DIAL_PROGRESS, [before](const auto& messages) {
        return messages.size() > before && messages.back().wParam == RASCS_Connected;
    }));
}

}  // namespace tovisk::dialup::test
