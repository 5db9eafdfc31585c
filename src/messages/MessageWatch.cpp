#include "messages/MessageWatch.h"

#include <algorithm>
#include <utility>

#include "messages/StoreReports.h"

CMessageWatch::CMessageWatch(CMessageCenter& center, std::function<CModem*()> modem, Notify notify)
    : m_center(center), m_modem(std::move(modem)), m_notify(std::move(notify)) {
    Restart();
    m_window = tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_MESSAGE_LINES) {
            OnReports();
        }
        return 0;
    });
    m_center.SetBackgroundWindow(m_window);
}

CMessageWatch::~CMessageWatch() {
    m_center.SetBackgroundWindow(nullptr);
    DestroyWindow(m_window);
}

void CMessageWatch::Restart() {
    m_stores = CSmsStores();
    m_stores.onNewMessage = [this](const InboxMessage& message) {
        if (m_notify) {
            m_notify(L"New message from " + message.sender, message.text);
        }
    };
    m_awaited.clear();
}

void CMessageWatch::OnReports() {
    for (const MessageReport& report : m_center.Take(m_window)) {
        // A Messages window opened since the last read took its answers: start afresh, so no
        // place announced then is told late.
        if (report.kind == MessageReport::Kind::NewMessage && !m_center.BackgroundReading()) {
            Restart();
        }
        if (report.kind == MessageReport::Kind::Final) {
            // The queue answers in order; the status script's results in between are not ours,
            // and commands a stick that went never answered are passed over.
            const auto ours = std::find(m_awaited.begin(), m_awaited.end(), report.command);
            if (ours == m_awaited.end()) {
                continue;
            }
            m_awaited.erase(m_awaited.begin(), ours + 1);
        }
        Queue(TakeStoreReport(m_stores, report));
    }
    if (m_awaited.empty()) {
        m_center.SetBackgroundReading(false);
    }
}

void CMessageWatch::Queue(const std::vector<StoreCommand>& commands) {
    CModem* const modem = m_modem ? m_modem() : nullptr;
    if (commands.empty() || modem == nullptr) {
        return;
    }
    for (const StoreCommand& command : commands) {
        m_awaited.push_back(command.command);
    }
    // Before the commands go, or their first answers could come while nobody listens.
    m_center.SetBackgroundReading(true);
    QueueStoreCommands(modem, commands);
}
