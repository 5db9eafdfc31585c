// For the tests of the main window at work: a desktop with a 1280 x 800 screen, a 40-pixel taskbar
// and a notification area; the simulated dial-up service; a simulated stick listed for discovery
// when a test plugs one in; message boxes answered and recorded in order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modemsim/Simulator.h"
#include "shell/testing/ShellTesting.h"
#include "support/UiTestSupport.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Messages.h"

namespace ui_test {

inline constexpr RECT kScreen{0, 0, 1280, 800};
inline constexpr RECT kWorkArea{0, 0, 1280, 760};

// The main window, noting what it shows after each dial progress report it handles.
class CWatchedWindow : public CMyToviskDlg {
public:
    struct Report {
        WPARAM state;
        LPARAM error;
        std::wstring stateText;
        std::wstring button;
        bool buttonEnabled;
        LONGLONG received;
        LONGLONG sent;
    };

    std::vector<Report> reports;
    // A close request, OK or Cancel has reached the window: it is on its way to its end.
    bool ending = false;
    // Called as WM_DESTROY arrives, before the window handles it.
    std::function<void()> onDestroy;

    std::wstring ButtonText() const;
    // The states reported so far, in order.
    std::vector<WPARAM> States() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class DesktopTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a simulated stick and lists it as a control port of its maker for discovery; the list
    // names it alone.
    modemsim::Simulator& PlugStick(modemsim::Dialect dialect = modemsim::Dialect::HuaweiE,
                                   int reportIntervalMs = 2000);
    modemsim::Simulator& PlugStick(const modemsim::Options& options);
    // Pulls the stick out as a person does: its port hangs up and the device list names nothing.
    void UnplugStick();
    // Discovery reads a device list that names nothing.
    void ListNoDevices();
    // Runs the window modally and calls `body` once it shows. Other modal dialogs go to
    // m_otherDialog. Unless the body set it on its way to its end, the window then gets a close
    // request.
    void Run(CWatchedWindow& window, const std::function<void()>& body);
    struct ShownBox {
        std::wstring text;
        std::wstring caption;
        UINT type;
        HWND owner;
        bool ownerVisible;  // whether the owner window showed as the box came up
    };
    // Answers every later box with `answer`.
    void AnswerBoxes(int answer);
    std::vector<ShownBox> Boxes() const;

    // The lines of "Log.txt" and "History" so far, without their line ends.
    std::vector<std::string> LogLines() const;
    std::vector<std::string> HistoryLines() const;

    // A phonebook entry in the profile list of a window that found no modem, so Connect dials it.
    static void OfferProfile(CMyToviskDlg& window, const wchar_t* entry = L"Demo Internet");
    // Pumps until the window has handled a report of `state`; false after `milliseconds`.
    static bool RunUntilReported(const CWatchedWindow& window, WPARAM state, int milliseconds = 20000);

    std::function<void(CDialog&)> m_otherDialog;
    std::unique_ptr<modemsim::Simulator> m_stick;

private:
    std::unique_ptr<tovisk::user32::testing::ScreenOverride> m_screen;
    std::unique_ptr<tovisk::shell::testing::NotificationAreaOverride> m_tray;
    std::shared_ptr<std::vector<ShownBox>> m_boxes;
    std::shared_ptr<int> m_answer;
    tovisk::win32::MessageBoxPresenter m_previousPresenter;
};

}  // namespace ui_test
