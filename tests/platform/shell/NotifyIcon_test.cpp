// The notification area: which records it takes, what it keeps for each icon, the callback its
// activations post to the icon's window, and the word on whether a notification area exists.
#include <gtest/gtest.h>

#include <memory>

#include "shell/testing/ShellTesting.h"
#include "user32/detail/Icons.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Messages.h"

namespace shell_test {
namespace {

namespace shell = tovisk::shell::testing;

constexpr UINT kCallback = 10026;
constexpr UINT kId = 100;

HICON Icon(int fill) {
    // The layer only hands icons on; any icon of the framework will do.
    static std::vector<std::unique_ptr<HICON__>> icons;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(fill, 0, 0));
    icons.push_back(std::make_unique<HICON__>(HICON__{image}));
    return icons.back().get();
}

NOTIFYICONDATAW Record(HWND window, UINT flags, HICON icon) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(NOTIFYICONDATAW);
    data.hWnd = window;
    data.uID = kId;
    data.uFlags = flags;
    data.uCallbackMessage = kCallback;
    data.hIcon = icon;
    return data;
}

// A message-only window that collects the callbacks posted to it; the GUI's loop delivers them.
class Receiver {
public:
    Receiver()
        : m_window(
              tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
                  if (message == kCallback) {
                      m_received.emplace_back(wParam, lParam);
                  }
                  return LRESULT{0};
              })) {}
    ~Receiver() { DestroyWindow(m_window); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    HWND Window() const { return m_window; }
    // The callbacks received, waiting up to a bound for `count` of them and a little for more.
    std::vector<std::pair<WPARAM, LPARAM>> Callbacks(std::size_t count) {
        tovisk::user32::testing::RunUntil([&] { return m_received.size() >= count; });
        tovisk::user32::testing::ProcessPending();
        return m_received;
    }

private:
    std::vector<std::pair<WPARAM, LPARAM>> m_received;
    HWND m_window;
};

TEST(NotifyIcon, AddModifyAndDeleteKeepWhatIsRegistered) {
    const Receiver owner;
    HICON first = Icon(10);
    HICON second = Icon(20);
    NOTIFYICONDATAW data = Record(owner.Window(), NIF_MESSAGE | NIF_ICON, first);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    auto shown = shell::IconOf(owner.Window(), kId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, first);
    EXPECT_EQ(shown->callbackMessage, kCallback);
    EXPECT_EQ(shown->tip, L"");
    // Offscreen there is no desktop to hand the icon to.
    EXPECT_FALSE(shown->inTray);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));

    // A modify takes only the fields its flags name.
    data = Record(owner.Window(), NIF_ICON, second);
    data.uCallbackMessage = 1;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
    shown = shell::IconOf(owner.Window(), kId);
    EXPECT_EQ(shown->icon, second);
    EXPECT_EQ(shown->callbackMessage, kCallback);
    data.uFlags = NIF_TIP;
    wcscpy(data.szTip, L"Signal");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
    EXPECT_EQ(shell::IconOf(owner.Window(), kId)->tip, L"Signal");

    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_FALSE(shell::IconOf(owner.Window(), kId));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
}

TEST(NotifyIcon, RecordsOfAnotherSizeOrUnknownMessagesAreRefused) {
    const Receiver owner;
    NOTIFYICONDATAW data = Record(owner.Window(), NIF_MESSAGE | NIF_ICON, Icon(30));
    data.cbSize = 956;
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
    data.cbSize = sizeof(NOTIFYICONDATAW);
    EXPECT_FALSE(Shell_NotifyIconW(7, &data));
    EXPECT_FALSE(shell::IconOf(owner.Window(), kId));
}

TEST(NotifyIcon, ActivationsPostTheCallbackWithTheIdAndTheMouseMessage) {
    Receiver owner;
    NOTIFYICONDATAW data = Record(owner.Window(), NIF_MESSAGE | NIF_ICON, Icon(40));
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    // Trays that report a single activation and those that report double-clicks both show the
    // window; the context click opens the menu; a middle click means nothing here.
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick,
                              QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Context}) {
        EXPECT_TRUE(shell::Activate(owner.Window(), kId, reason));
    }
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {kId, WM_LBUTTONDBLCLK}, {kId, WM_LBUTTONDBLCLK}, {kId, WM_RBUTTONDOWN}};
    EXPECT_EQ(owner.Callbacks(3), expected);
    Shell_NotifyIconW(NIM_DELETE, &data);
    EXPECT_FALSE(shell::Activate(owner.Window(), kId, QSystemTrayIcon::Trigger));
}

TEST(NotifyIcon, ANotificationAreaIsAvailableOnlyWhereADesktopHasOneOrATestSaysSo) {
    EXPECT_FALSE(tovisk::shell::NotificationAreaAvailable());
    {
        const shell::NotificationAreaOverride area(true);
        EXPECT_TRUE(tovisk::shell::NotificationAreaAvailable());
    }
    EXPECT_FALSE(tovisk::shell::NotificationAreaAvailable());
}

}  // namespace
}  // namespace shell_test
