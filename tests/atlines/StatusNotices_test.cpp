// How a line's notices reach the owner window: integers posted, texts and preferences sent, in the
// order the line gave them.
#include "atlines/StatusNotices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/LineTestSupport.h"

namespace {

using testing::ElementsAre;

// A message-only window of this thread: what reaches it while the test pumps was posted, what
// reaches it before was sent. A sent text is copied as it arrives, as the window copies it.
class NoticeWindow {
public:
    NoticeWindow()
        : m_window(tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM code, LPARAM value) {
              if (message == WM_MODEM_STATUS) {
                  Record(static_cast<UINT>(code), value);
              }
              return LRESULT{0};
          })) {}
    ~NoticeWindow() { DestroyWindow(m_window); }
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    HWND Window() const { return m_window; }

    void Pump() {
        m_pumping = true;
        tovisk::win32::PumpMessages(0);
        m_pumping = false;
    }

    // As the line tables write them: "posted MS_SIGNAL 17", "sent MS_APN [\"internet\"]".
    const std::vector<std::string>& Deliveries() const { return m_deliveries; }

private:
    void Record(UINT code, LPARAM value) {
        std::string item = std::string(m_pumping ? "posted " : "sent ") + StatusCodeName(code) + " ";
        if (!IsTextCode(code)) {
            item += std::to_string(value);
        } else {
            const auto* text = reinterpret_cast<const char*>(value);
            item += text != nullptr ? "[" + std::string(text) + "]" : std::string("null");
        }
        m_deliveries.push_back(std::move(item));
    }

    HWND m_window;
    bool m_pumping = false;
    std::vector<std::string> m_deliveries;
};

TEST(StatusDelivery, PostsIntegersAndSendsTextsAndPreferences) {
    NoticeWindow owner;
    char apn[] = "\"internet\"";
    StatusNotices notices;
    notices.Post(MS_SIGNAL, 17);
    notices.SendText(MS_APN, apn);
    notices.SendValue(MS_MODE_PREF, 3);
    notices.SendText(MS_APN, nullptr);
    DeliverStatus(owner.Window(), notices);
    // The window had the sent texts while the call ran; what the sender does with its buffer
    // afterwards no longer matters.
    std::memset(apn, 'x', sizeof apn - 1);
    owner.Pump();
    EXPECT_THAT(owner.Deliveries(), ElementsAre("sent MS_APN [\"internet\"]", "sent MS_MODE_PREF 3",
                                                "sent MS_APN null", "posted MS_SIGNAL 17"));
}

TEST(StatusDelivery, WithoutAWindowNothingIsDelivered) {
    NoticeWindow owner;
    StatusNotices notices;
    notices.Post(MS_SIGNAL, 17);
    DeliverStatus(nullptr, notices);
    owner.Pump();
    EXPECT_TRUE(owner.Deliveries().empty());
}

}  // namespace
