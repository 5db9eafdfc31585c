// Device notices: a registered window hears of the ports that a rewritten device list takes away
// and adds, from the GUI's event loop, until it unregisters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedDiscovery.h"
#include "user32/Dbt.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

using tovisk::user32::testing::RunUntil;

// A message window of the GUI thread that notes each notice as "+port" or "-port".
class NoticeWindow {
public:
    NoticeWindow()
        : m_window(tovisk::win32::CreateMessageWindow([this](HWND, UINT message, WPARAM event, LPARAM data) {
              // Every event other than DBT_DEVICEARRIVAL is noted as "-". The name is copied into
              // a string of its own, so the notice does not depend on the record after the handler
              // returns.
              if (message == WM_DEVICECHANGE) {
                  const auto* record = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(data);
                  notices.push_back((event == DBT_DEVICEARRIVAL ? L"+" : L"-") +
                                    std::wstring(record->dbcc_name));
                  // Called after the notice is stored, so a callback that unregisters still leaves
                  // the notice that triggered it in the list.
                  if (onNotice) {
                      onNotice();
                  }
              }
              return LRESULT{0};
          })) {}
    ~NoticeWindow() { DestroyWindow(m_window); }
    // The message handler captures this and the destructor destroys the window, so a copy would
    // share a window that still reports to the first object.
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // The caller must end the registration with the returned handle; the destructor only destroys
    // the window.
    HDEVNOTIFY Register() {
        DEV_BROADCAST_DEVICEINTERFACE_W filter = PortFilter();
        return RegisterDeviceNotificationW(m_window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    HWND Window() const { return m_window; }

    // A filter that registers successfully; the refusal test copies it and spoils one field at a
    // time.
    static DEV_BROADCAST_DEVICEINTERFACE_W PortFilter() {
        return {sizeof(DEV_BROADCAST_DEVICEINTERFACE_W), DBT_DEVTYP_DEVICEINTERFACE, 0,
                GUID_DEVINTERFACE_COMPORT, nullptr};
    }

    // Declared before m_window, so that both members the handler uses exist by the time the window
    // is created.
    std::vector<std::wstring> notices;
    std::function<void()> onNotice;

private:
    HWND m_window;
};

// Gives each test a device list in a temporary folder of its own, which the test rewrites to make
// ports come and go.
class DeviceNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-notices-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so the folder's path is taken from the
        // buffer only afterwards. On failure the assertion leaves SetUp and the test body is
        // skipped.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_list = m_folder / "devices";
        m_listEnv.emplace(m_list);
        // The starting state: ports listed before a window registers are not told to it as
        // arrivals.
        List({"/dev/pts/kept", "/dev/pts/old"});
    }
    void TearDown() override {
        // Dropped before the folder is removed, so it does not outlast the list it was given.
        m_listEnv.reset();
        std::filesystem::remove_all(m_folder);
    }

    // Replaces the whole list; no ports leave an empty file. The stream closes on return, so the
    // text is complete before a test next runs the event loop.
    void List(const std::vector<std::string>& ports) const {
        std::ofstream file(m_list);
        for (const std::string& port : ports) {
            file << port << "\tHUAWEI Mobile Connect - 3G PC UI Interface\n";
        }
    }

    ScopedUdevSource m_udev{false};
    std::filesystem::path m_folder;
    std::filesystem::path m_list;
    // Optional because the path it needs is known only once SetUp has made the folder.
    std::optional<ScopedDeviceList> m_listEnv;
};

TEST_F(DeviceNotifications, ARewrittenListTellsThePortsThatWentThenThoseThatCame) {
    NoticeWindow window;
    const HDEVNOTIFY registration = window.Register();
    ASSERT_NE(registration, nullptr);

    List({"/dev/pts/new", "/dev/pts/kept"});
    ASSERT_TRUE(RunUntil([&] { return window.notices.size() >= 2; }));
    // The kept port moved from first to second place in the list, yet brings no notice: order does
    // not count as a change.
    EXPECT_EQ(window.notices, (std::vector<std::wstring>{L"-/dev/pts/old", L"+/dev/pts/new"}));

    // The same ports again, and an emptied list: only what changed is told.
    List({"/dev/pts/kept", "/dev/pts/new"});
    List({});
    // Reordering adds nothing and emptying takes away two ports, so the count goes from 2 to 4.
    ASSERT_TRUE(RunUntil([&] { return window.notices.size() >= 4; }));
    EXPECT_EQ(window.notices, (std::vector<std::wstring>{L"-/dev/pts/old", L"+/dev/pts/new",
                                                         L"-/dev/pts/kept", L"-/dev/pts/new"}));
    EXPECT_TRUE(UnregisterDeviceNotification(registration));
}

TEST_F(DeviceNotifications, NothingIsToldAfterUnregisteringEvenFromInsideANotice) {
    NoticeWindow first;
    const HDEVNOTIFY firstRegistration = first.Register();
    first.onNotice = [&] { EXPECT_TRUE(UnregisterDeviceNotification(firstRegistration)); };
    // Stays registered throughout, so its count shows when the changes have been delivered and the
    // first window's silence can be judged.
    NoticeWindow second;
    const HDEVNOTIFY secondRegistration = second.Register();

    // Two ports come; the first window hears of one, as it unregisters on hearing it.
    List({"/dev/pts/kept", "/dev/pts/old", "/dev/pts/a", "/dev/pts/b"});
    ASSERT_TRUE(RunUntil([&] { return second.notices.size() >= 2; }));
    List({});
    // Two arrivals and then four removals make six notices; the first window must still have only
    // its one.
    ASSERT_TRUE(RunUntil([&] { return second.notices.size() >= 6; }));
    EXPECT_EQ(first.notices, (std::vector<std::wstring>{L"+/dev/pts/a"}));
    // A handle that has already been unregistered is refused, with an error code of its own.
    EXPECT_FALSE(UnregisterDeviceNotification(firstRegistration));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(UnregisterDeviceNotification(secondRegistration));
}

TEST_F(DeviceNotifications, OnlyTheSerialPortClassIsOfferedToAWindow) {
    NoticeWindow window;
    struct Row {
        const char* name;
        DEV_BROADCAST_DEVICEINTERFACE_W filter;
        DWORD flags;
        HWND recipient;
        DWORD error;
    };
    DEV_BROADCAST_DEVICEINTERFACE_W otherClass = NoticeWindow::PortFilter();
    // Flipping one bit gives a different class whatever the original value is.
    otherClass.dbcc_classguid.Data1 ^= 1;
    DEV_BROADCAST_DEVICEINTERFACE_W badSize = NoticeWindow::PortFilter();
    badSize.dbcc_size = 4;
    DEV_BROADCAST_DEVICEINTERFACE_W otherType = NoticeWindow::PortFilter();
    otherType.dbcc_devicetype = 2;
    // Each row departs from a valid registration in one respect, so the refusal can be put down to
    // that.
    const Row rows[] = {
        {"another class", otherClass, DEVICE_NOTIFY_WINDOW_HANDLE, window.Window(), ERROR_INVALID_PARAMETER},
        {"a wrong size", badSize, DEVICE_NOTIFY_WINDOW_HANDLE, window.Window(), ERROR_INVALID_PARAMETER},
        {"another record type", otherType, DEVICE_NOTIFY_WINDOW_HANDLE, window.Window(),
         ERROR_INVALID_PARAMETER},
        {"a service's flag", NoticeWindow::PortFilter(), 1, window.Window(), ERROR_INVALID_PARAMETER},
        {"no window", NoticeWindow::PortFilter(), DEVICE_NOTIFY_WINDOW_HANDLE, nullptr,
         ERROR_INVALID_WINDOW_HANDLE},
    };
    // Copied from the const table, so the call gets a filter that can be modified.
    for (Row row : rows) {
        // Cleared for each row, as several expect the same code and one left by the row before
        // would pass unnoticed.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(RegisterDeviceNotificationW(row.recipient, &row.filter, row.flags), nullptr) << row.name;
        EXPECT_EQ(GetLastError(), row.error) << row.name;
    }
    EXPECT_EQ(RegisterDeviceNotificationW(window.Window(), nullptr, DEVICE_NOTIFY_WINDOW_HANDLE), nullptr);
}

}  // namespace
}  // namespace framework_test
