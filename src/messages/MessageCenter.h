// Where the stick's USSD and message reports meet the windows: the modem's reader thread hands
// them over here, and the open window is told by a posted message to take them on its own thread.
// It lives as long as the main window, longer than any modem, so a modem never reports to a
// window that has gone. With no window open that reads the stores, a new message goes to the
// background window (the message watch), and so do the answers it waits for while it reads. It also keeps,
// for the run, the last codes sent and the USSD form each kind of stick took.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "atlines/MessageLines.h"
#include "messages/UssdText.h"
#include "win32/Messages.h"

// Posted to the registered window when reports wait in the center.
inline constexpr UINT WM_MESSAGE_LINES = 10040;

// One report as the window takes it.
struct MessageReport {
    enum class Kind { Ussd, NewMessage, Listed, Answer, Final };
    Kind kind;
    std::string line;     // the report, or the final result's line
    std::string command;  // Final: the command answered
    bool ok = false;      // Final
    std::string store;    // NewMessage
    int index = -1;       // NewMessage, Listed
};

class CMessageCenter : public IMessageLines {
public:
    // The window that takes the reports; null: none. One that does not read the stores
    // (`readsMessages` false: the USSD window) leaves new messages to the background window.
    void SetWindow(HWND window, bool readsMessages = true);
    // The window that takes new-message reports while no window reads the stores; null: none, and
    // they are dropped.
    void SetBackgroundWindow(HWND window);
    // While set, the background window also takes the other reports, for the commands it sent; a
    // window that reads the stores clears it as it is set, as it reads them itself.
    void SetBackgroundReading(bool reading);
    bool BackgroundReading() const;
    // The reports waiting for `window`, the set window's or the background's; none for another.
    std::vector<MessageReport> Take(HWND window);

    void OnUssdAnswer(const std::string& line) override;
    void OnNewMessage(const std::string& store, int index) override;
    void OnListedMessage(int index, const std::string& pdu) override;
    void OnMessageAnswer(const std::string& line) override;
    void OnFinalResult(const std::string& command, bool ok, std::string_view line) override;

    // The last ten codes sent, newest first.
    std::vector<std::wstring> RecentCodes() const;
    void RememberCode(const std::wstring& code);
    // The form a kind of stick took, or `guess` when none has been seen to work yet.
    UssdForm FormFor(const std::string& stick, UssdForm guess) const;
    void RememberForm(const std::string& stick, UssdForm form);

private:
    void Add(const MessageReport& report);
    // Queues `report` for `window`; true when the window is to be told.
    static bool Queue(std::vector<MessageReport>& queue, const MessageReport& report);

    mutable std::mutex m_lock;
    HWND m_window = nullptr;
    bool m_windowReadsMessages = true;
    HWND m_background = nullptr;
    bool m_backgroundReading = false;
    std::vector<MessageReport> m_reports;            // the window's
    std::vector<MessageReport> m_backgroundReports;  // the background's
    std::deque<std::wstring> m_recentCodes;
    std::map<std::string, UssdForm> m_forms;
};
