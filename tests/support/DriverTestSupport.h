// What the driver tests run in: a fresh current folder for "Log.txt", the simulated dial-up
// service with one phonebook entry, and an owner window that records every WM_MODEM_STATUS.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "atlines/status_codes.h"
#include "base/Log.h"
#include "mfc/Wnd.h"
#include "modem/OwnerMessages.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "support/LineTestSupport.h"
#include "win32/Messages.h"

// A WM_SIM_REQUEST as a short text: "pin 3", "wrong 2", "puk -1".
inline std::string DescribeSimRequest(WPARAM request, LPARAM attempts) {
    const char* kinds[] = {"pin", "wrong", "puk"};
    const std::string kind = request < std::size(kinds) ? kinds[request] : std::to_string(request);
    return kind + " " + std::to_string(static_cast<LONG>(attempts));
}

// One received notification, its text copied while the message was handled.
struct ReceivedStatus {
    UINT code;
    bool duringPump;  // handled by Pump: posted, when the sender is this thread
    LPARAM value;
    std::optional<std::string> text;
};

// A message-only window on the creating thread. A notification sent from this same thread reaches
// the recorder at once, inside SendMessageW; a posted one waits in the queue until Pump. So for
// lines parsed on this thread, "handled outside Pump" means sent.
class RecordingOwner {
public:
    RecordingOwner()
        : m_window(tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM code, LPARAM value) {
              return Record(message, code, value);
          })),
          m_owner(m_window) {}
    ~RecordingOwner() { DestroyWindow(m_window); }
    RecordingOwner(const RecordingOwner&) = delete;
    RecordingOwner& operator=(const RecordingOwner&) = delete;

    CWnd* Owner() { return &m_owner; }
    HWND Window() const { return m_window; }

    void Pump(DWORD milliseconds = 0) {
        m_pumping = true;
        tovisk::win32::PumpMessages(milliseconds);
        m_pumping = false;
    }

    // Pumps until `done` holds or the time is up; whether it held.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            Pump(20);
        }
        return true;
    }

    const std::vector<ReceivedStatus>& Received() const { return m_received; }
    // Every WM_SIM_REQUEST, as DescribeSimRequest writes it.
    const std::vector<std::string>& SimRequests() const { return m_simRequests; }

    // As the line tables write them: "posted MS_SIGNAL 17", "sent MS_OPERATOR [\"elisa\"]" (same-thread
    // senders only).
    std::vector<std::string> Deliveries() const {
        std::vector<std::string> lines;
        for (const ReceivedStatus& r : m_received) {
            lines.push_back(std::string(r.duringPump ? "posted " : "sent ") + Item(r));
        }
        return lines;
    }

    // Without the delivery, for senders on other threads: "MS_SIGNAL 17", "MS_OPERATOR [\"elisa\"]".
    std::vector<std::string> Items() const {
        std::vector<std::string> lines;
        for (const ReceivedStatus& r : m_received) {
            lines.push_back(Item(r));
        }
        return lines;
    }

    bool Has(const std::string& item) const {
        for (const ReceivedStatus& r : m_received) {
            if (Item(r) == item) {
                return true;
            }
        }
        return false;
    }

    bool HasCode(UINT code) const {
        for (const ReceivedStatus& r : m_received) {
            if (r.code == code) {
                return true;
            }
        }
        return false;
    }

private:
    static std::string Item(const ReceivedStatus& r) {
        std::string text = StatusCodeName(r.code) + " ";
        if (!IsTextCode(r.code)) {
            return text + std::to_string(r.value);
        }
        return text + (r.text ? "[" + *r.text + "]" : std::string("null"));
    }

    LRESULT Record(UINT message, WPARAM code, LPARAM value) {
        if (message == WM_SIM_REQUEST) {
            m_simRequests.push_back(DescribeSimRequest(code, value));
            return 0;
        }
        if (message != WM_MODEM_STATUS) {
            return 0;
        }
        ReceivedStatus r{static_cast<UINT>(code), m_pumping, value, std::nullopt};
        if (IsTextCode(r.code) && value != 0) {
            r.text = reinterpret_cast<const char*>(value);
        }
        m_received.push_back(std::move(r));
        return 0;
    }

    HWND m_window;
    CWnd m_owner;
    bool m_pumping = false;
    std::vector<ReceivedStatus> m_received;
    std::vector<std::string> m_simRequests;
};

// Each test runs in its own current folder with the simulated dial-up service.
class DriverTest : public testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        char pattern[] = "/tmp/tovisk-modem-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
        tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
        tovisk::ras::sim::Reset();
        tovisk::ras::sim::SetEntries({L"Test Internet"});
    }

    void TearDown() override {
        CLog::Shutdown();
        if (!m_previous.empty()) {
            std::filesystem::current_path(m_previous);
        }
        if (!m_folder.empty()) {
            std::filesystem::remove_all(m_folder);
        }
    }

    // Everything logged so far: each line is in the file once written. The log stays open, since
    // the driver's threads may still be writing to it.
    std::string LogText() const {
        std::ifstream in(m_folder / "Log.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};
