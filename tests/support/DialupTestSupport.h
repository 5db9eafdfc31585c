// Shared by the dialing and monitor tests: a message-only owner window that records what it is
// posted, a temporary working folder for Log.txt, the reset of the dial-up state, and a fixture on
// the simulated dial-up service.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mfc/Wnd.h"
#include "support/DialupReset.h"
#include "win32/Messages.h"

namespace tovisk::dialup::test {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A message-only window of the calling thread; its messages arrive while the test pumps.
class OwnerWindow {
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    CWnd* Wnd() { return m_wnd.get(); }
    // The messages handled so far with number `message`.
    std::vector<Message> Received(UINT message) const;
    // Pumps until `done` holds for the messages numbered `message`; false after `timeout`.
    bool PumpUntil(UINT message, const std::function<bool(const std::vector<Message>&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Pumps for the whole of `period`.
    void PumpFor(std::chrono::milliseconds period);

private:
    std::shared_ptr<std::vector<Message>> m_received;
    std::unique_ptr<CWnd> m_wnd;
};

// Makes a fresh temporary folder the working folder, so that Log.txt lands there.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder; }
    // Everything logged so far (the log is closed to flush it).
    std::string Log() const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

// A test against the simulated dial-up service with states reported at once, its phonebook loaded
// with a recording owner window, and Log.txt in a temporary folder.
class SimulatedDialupTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Dials the simulated entry and pumps until it is connected.
    void Connect();

    WorkFolder m_work;
    OwnerWindow m_owner;
};

}  // namespace tovisk::dialup::test
