/*
 * Runs the main window inside a controlled desktop and collects what it shows, so that tests can
 * compare it afterwards. DesktopTest::SetUp clears the process-wide state and installs the screen,
 * tray and message box substitutes, and TearDown takes them out again. In between, Run opens the
 * window modally and calls the test's body from within that modal run, while CWatchedWindow notes
 * each progress report as it passes through WindowProc. Sticks reach the window through a device
 * list file that is rewritten on plugging and unplugging.
 */
#include "support/DesktopTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "base/StopRequest.h"
#include "history/History.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "setupapi/DeviceListFile.h"
#include "support/DialupReset.h"

namespace ui_test {

namespace {

namespace seams = tovisk::user32::testing;

// Registered during static initialization, before the tests run; googletest owns the object and
// calls its TearDown after the last test. Nothing reads the pointer.
[[maybe_unused]] testing::Environment* const g_layerShutdown =
    testing::AddGlobalTestEnvironment(new tovisk::dialup::test::DialupLayerShutdown);

// A file that can't be opened gives an empty vector, just like an empty file. One trailing '\r' is
// cut from each line, so "ok\r\n" comes back as "ok".
std::vector<std::string> Lines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Any dialect other than Zte gets the Huawei description.
const char* DescriptionOf(modemsim::Dialect dialect) {
    return dialect == modemsim::Dialect::Zte ? "ZTE NMEA Device"
                                             : "HUAWEI Mobile Connect - 3G PC UI Interface";
}

}  // namespace

std::wstring CWatchedWindow::ButtonText() const {
    std::wstring text;
    m_connect.GetWindowText(text);
    return text;
}

std::vector<WPARAM> CWatchedWindow::States() const {
    std::vector<WPARAM> states;
    for (const Report& report : reports) {
        states.push_back(report.state);
    }
    return states;
}

// `ending` is set before the base class handles the message, so it already holds while the closing
// is under way. The report is taken after the base class returns, so that its texts, button state
// and byte counts are the ones this very message led to.
LRESULT CWatchedWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && onDestroy) {
        onDestroy();
    }
    const bool endCommand = message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL);
    if (message == WM_CLOSE || endCommand) {
        ending = true;
    }
    const LRESULT result = CMyToviskDlg::WindowProc(message, wParam, lParam);
    if (message == WM_DIAL_PROGRESS) {
        reports.push_back({wParam, lParam, m_state.m_text, ButtonText(), m_connect.IsWindowEnabled() != FALSE,
                           m_bytesReceived, m_bytesSent});
    }
    return result;
}

void DesktopTest::SetUp() {
    UiTest::SetUp();
    // Keys pressed by an earlier test would hold the auto-hide off.
    seams::ForgetInput();
    ResetStopRequest();
    tovisk::dialup::test::ResetDialupState();
    CHistory::Shutdown();
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
    tovisk::ras::sim::Reset();
    tovisk::ras::sim::SetStateDelay(0);
    m_screen = std::make_unique<seams::ScreenOverride>(kScreen, kWorkArea);
    m_tray = std::make_unique<tovisk::shell::testing::NotificationAreaOverride>(true);

    // The presenter holds its own shares of the list and the answer, so both live as long as it
    // does. It reads the answer afresh for each box, which is how AnswerBoxes takes effect without
    // installing a new presenter.
    m_boxes = std::make_shared<std::vector<ShownBox>>();
    m_answer = std::make_shared<int>(IDOK);
    // Boxes come from the GUI thread only here, so the list needs no lock.
    m_previousPresenter = tovisk::win32::SetMessageBoxPresenter(
        [boxes = m_boxes, answer = m_answer](const tovisk::win32::MessageBoxRequest& request) {
            boxes->push_back({request.text, request.caption, request.type, request.owner,
                              ::IsWindowVisible(request.owner) != FALSE});
            return *answer;
        });
}

void DesktopTest::TearDown() {
    tovisk::win32::SetMessageBoxPresenter(m_previousPresenter);
    m_tray.reset();
    m_screen.reset();
    tovisk::ras::sim::Reset();
    tovisk::dialup::test::ResetDialupState();
    ResetStopRequest();
    CHistory::Shutdown();
    m_stick.reset();
    UiTest::TearDown();
}

modemsim::Simulator& DesktopTest::PlugStick(modemsim::Dialect dialect, int reportIntervalMs) {
    modemsim::Options options;
    options.dialect = dialect;
    options.reportIntervalMs = reportIntervalMs;
    return PlugStick(options);
}

// The reference stays valid until the next PlugStick, UnplugStick or TearDown. A failed Start
// marks the test as failed but doesn't stop it here.
modemsim::Simulator& DesktopTest::PlugStick(const modemsim::Options& options) {
    m_stick = std::make_unique<modemsim::Simulator>(options);
    EXPECT_TRUE(m_stick->Start());
    const std::filesystem::path list = m_folder / "devices.list";
    // The temporary stream truncates the list, writes a single line of port path, tab and
    // description, and closes at the end of the statement, so the file is complete before its path
    // is handed over.
    std::ofstream(list) << m_stick->PortPath() << '\t' << DescriptionOf(options.dialect) << '\n';
    tovisk::setupapi::SetDeviceListPath(list.string());
    return *m_stick;
}

// Needs a plugged stick, since m_stick is used without a check.
void DesktopTest::UnplugStick() {
    m_stick->Unplug();
    m_stick.reset();
    ListNoDevices();
}

void DesktopTest::ListNoDevices() {
    const std::filesystem::path list = m_folder / "devices.list";
    // Opening the stream for writing is enough to empty the file, or to create it empty.
    const std::ofstream emptied(list);
    tovisk::setupapi::SetDeviceListPath(list.string());
}

// The callback serves every modal dialog that comes up during DoModal, including those the window
// or the body opens, and tells them apart by address.
void DesktopTest::Run(CWatchedWindow& window, const std::function<void()>& body) {
    seams::ModalAnswer answer([&](CDialog& dialog) {
        if (&dialog != &window) {
            if (m_otherDialog) {
                m_otherDialog(dialog);
            } else {
                // With no handler set, another dialog is cancelled so that it can't keep the test
                // waiting.
                dialog.EndDialog(IDCANCEL);
            }
            return;
        }
        body();
        // A close request the body posted counts too.
        seams::ProcessPending();
        if (!window.ending) {
            // Posted rather than sent, so the close is handled from the message queue and not
            // inside this callback.
            window.PostMessage(WM_CLOSE);
        }
    });
    window.DoModal();
}

void DesktopTest::AnswerBoxes(int answer) {
    *m_answer = answer;
}

std::vector<DesktopTest::ShownBox> DesktopTest::Boxes() const {
    return *m_boxes;
}

// The log goes through to its file with every line, so it reads whole while it is open.
std::vector<std::string> DesktopTest::LogLines() const {
    // The path is relative, so the file is looked up in the folder that is current at the call.
    return Lines("Log.txt");
}

std::vector<std::string> DesktopTest::HistoryLines() const {
    return Lines("History");
}

// Inserting at index 0 moves existing entries down, and the selection then lands on the new one.
void DesktopTest::OfferProfile(CMyToviskDlg& window, const wchar_t* entry) {
    window.m_profile.InsertString(0, entry);
    window.m_profile.SetCurSel(0);
}

// Searches all reports so far, so one that arrived before the call counts too. To wait for a
// repeat of the same state, clear `reports` first.
bool DesktopTest::RunUntilReported(const CWatchedWindow& window, WPARAM state, int milliseconds) {
    return seams::RunUntil(
        [&] {
            return std::any_of(
                window.reports.begin(), window.reports.end(),
                [state](const CWatchedWindow::Report& report) { return report.state == state; });
        },
        milliseconds);
}

}  // namespace ui_test
