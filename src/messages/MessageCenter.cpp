/*
 * Queues the modem's reports for two possible takers, the open window and the background window,
 * and posts a notice to the one concerned. The On... methods each wrap their arguments in a report
 * and pass it to Add, which picks the queues; the told window then calls Take to empty its own.
 * One lock guards the queues, the window handles, the recent codes and the USSD forms, because
 * reports arrive on another thread than the one that takes them.
 */
#include "messages/MessageCenter.h"

#include <algorithm>
#include <utility>

#include "win32/Messages.h"

namespace {

constexpr std::size_t kRecentCodes = 10;
// A window that never takes its reports (hung) must not grow the queue for good.
constexpr std::size_t kMaxWaitingReports = 512;

}  // namespace

void CMessageCenter::SetWindow(HWND window, bool readsMessages) {
    std::lock_guard guard(m_lock);
    m_window = window;
    m_windowReadsMessages = readsMessages;
    // Reports still waiting were meant for the previous window, so the new one starts with an
    // empty queue.
    m_reports.clear();
    if (window != nullptr && readsMessages) {
        m_backgroundReading = false;
        m_backgroundReports.clear();
    }
}

void CMessageCenter::SetBackgroundWindow(HWND window) {
    std::lock_guard guard(m_lock);
    m_background = window;
    m_backgroundReports.clear();
}

void CMessageCenter::SetBackgroundReading(bool reading) {
    std::lock_guard guard(m_lock);
    // Refused while a window that reads the stores is set. SetWindow clears the flag in the same
    // case, so the two never hold together whichever call comes first.
    m_backgroundReading = reading && (m_window == nullptr || !m_windowReadsMessages);
}

bool CMessageCenter::BackgroundReading() const {
    std::lock_guard guard(m_lock);
    return m_backgroundReading;
}

// Taking leaves the queue empty, and that is what lets the next report raise a fresh notice. A
// window that is no longer registered gets nothing, even if a notice posted earlier still reaches
// it.
std::vector<MessageReport> CMessageCenter::Take(HWND window) {
    std::lock_guard guard(m_lock);
    if (window != nullptr && window == m_window) {
        return std::exchange(m_reports, {});
    }
    if (window != nullptr && window == m_background) {
        return std::exchange(m_backgroundReports, {});
    }
    return {};
}

bool CMessageCenter::Queue(std::vector<MessageReport>& queue, const MessageReport& report) {
    // At the limit the report is dropped and no notice is posted; the one for the first waiting
    // report has already been given.
    if (queue.size() >= kMaxWaitingReports) {
        return false;
    }
    queue.push_back(report);
    // One notice for a batch: the window takes everything waiting when it comes.
    return queue.size() == 1;
}

void CMessageCenter::Add(const MessageReport& report) {
    const bool newMessage = report.kind == MessageReport::Kind::NewMessage;
    HWND tellWindow = nullptr;
    HWND tellBackground = nullptr;
    {
        // The handles to notify are copied out under the lock, and the posts follow once it is
        // released.
        std::lock_guard guard(m_lock);
        const bool windowReads = m_window != nullptr && m_windowReadsMessages;
        // Queue stands last in the condition because it stores the report: the tests before it
        // decide whether this window gets it at all. Its result only says whether to post.
        if (m_window != nullptr && (!newMessage || windowReads) && Queue(m_reports, report)) {
            tellWindow = m_window;
        }
        // The background hears of new messages, and of the rest only while it reads them; the
        // status script's answers would wake it for nothing.
        const bool background =
            newMessage ? !windowReads : m_backgroundReading && report.kind != MessageReport::Kind::Ussd;
        if (m_background != nullptr && background && Queue(m_backgroundReports, report)) {
            tellBackground = m_background;
        }
    }
    if (tellWindow != nullptr) {
        PostMessageW(tellWindow, WM_MESSAGE_LINES, 0, 0);
    }
    if (tellBackground != nullptr) {
        PostMessageW(tellBackground, WM_MESSAGE_LINES, 0, 0);
    }
}

void CMessageCenter::OnUssdAnswer(const std::string& line) {
    Add({MessageReport::Kind::Ussd, line, {}, false, {}, -1});
}

void CMessageCenter::OnNewMessage(const std::string& store, int index) {
    Add({MessageReport::Kind::NewMessage, {}, {}, false, store, index});
}

void CMessageCenter::OnListedMessage(int index, const std::string& pdu) {
    Add({MessageReport::Kind::Listed, pdu, {}, false, {}, index});
}

void CMessageCenter::OnMessageAnswer(const std::string& line) {
    Add({MessageReport::Kind::Answer, line, {}, false, {}, -1});
}

void CMessageCenter::OnFinalResult(const std::string& command, bool ok, std::string_view line) {
    Add({MessageReport::Kind::Final, std::string(line), command, ok, {}, -1});
}

std::vector<std::wstring> CMessageCenter::RecentCodes() const {
    std::lock_guard guard(m_lock);
    return {m_recentCodes.begin(), m_recentCodes.end()};
}

void CMessageCenter::RememberCode(const std::wstring& code) {
    std::lock_guard guard(m_lock);
    // Removing the code first keeps each one in the list once: sending an old code again moves it
    // to the front, and the list grows only with a new one.
    m_recentCodes.erase(std::remove(m_recentCodes.begin(), m_recentCodes.end(), code), m_recentCodes.end());
    m_recentCodes.push_front(code);
    if (m_recentCodes.size() > kRecentCodes) {
        m_recentCodes.pop_back();
    }
}

UssdForm CMessageCenter::FormFor(const std::string& stick, UssdForm guess) const {
    std::lock_guard guard(m_lock);
    const auto found = m_forms.find(stick);
    return found == m_forms.end() ? guess : found->second;
}

void CMessageCenter::RememberForm(const std::string& stick, UssdForm form) {
    std::lock_guard guard(m_lock);
    m_forms[stick] = form;
}
