// Tovisk: the program's entry. It reads the options, starts the demo's simulated stick and dial-up
// service when asked, turns SIGINT and SIGTERM into a close request to the main window, and runs
// the application object, whose main window is the program's face.

#include <clocale>
#include <csignal>
#include <iostream>
#include <span>
#include <string>

#include "app/MyToviskApp.h"
#include "app/ProgramOptions.h"
#include "app/StopSignals.h"
#include "base/StopRequest.h"
#include "demo/DemoDevices.h"
#include "demo/DemoFolder.h"
#include "mfc/ModalDismissal.h"
#include "ras/RasBackend.h"
#include "res/Resources.h"
#include "shell/shellapi.h"
#include "user32/Desktop.h"
#include "win32/Messages.h"
#include "win32/Text.h"
#ifdef TOVISK_AUTOMATION
#include "automation/Automation.h"
#endif

// The application object the framework runs.
CMyToviskApp theApp;

namespace {

// The version block's product name and version: "Tovisk 1.0.0.1".
std::string VersionText() {
    const tovisk::mfc::VersionBlock& version = *ToviskResources()->version;
    std::string text = tovisk::win32::ToUtf8(version.productName) + " ";
    for (int part = 0; part < 4; ++part) {
        text += (part > 0 ? "." : "") + std::to_string(version.productVersion[part]);
    }
    return text;
}

// A stop request comes on the signal watch's thread, which must not touch windows. It posts to this
// window, made on the GUI thread before the application runs, and the GUI thread ends whatever box
// or dialog waits for a person, then asks the main window to close. A request that comes before the
// main window exists waits in the queue until the first loop of the GUI runs.
HWND MakeStopRelay() {
    return tovisk::win32::CreateMessageWindow([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        CWinApp* app = AfxGetApp();
        if (message == WM_CLOSE) {
            tovisk::mfc::DismissModalWindows();
            if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr) {
                app->m_pMainWnd->PostMessage(WM_CLOSE);
            }
        }
        return 0;
    });
}

// SIGINT and SIGTERM as stop requests for as long as the object lives; the watching thread ends
// with it, whichever way the program returns.
class StopSignalWatch {
public:
    StopSignalWatch() {
        if (!StartStopSignalWatch()) {
            std::cerr << "tovisk: cannot watch for SIGINT and SIGTERM; they end the program at once\n";
        }
    }
    ~StopSignalWatch() { EndStopSignalWatch(); }
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;
};

// The demo's files go to a folder of their own and its stick and service are started; false, with
// the reason on standard error, when that cannot be done.
bool StartDemo(DemoStick stick, CDemoDevices& devices) {
    std::filesystem::path folder;
    std::string why;
    if (!EnterDemoFolder(folder, why)) {
        std::cerr << "tovisk: cannot make the demo's folder: " << why << "\n";
        return false;
    }
    std::cout << "Tovisk demo: Log.txt and History are kept in " << folder.string() << std::endl;
    return devices.Start(stick);
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(std::span(argv + 1, argc - 1), options, error)) {
        std::cerr << "tovisk: " << error << "\n\n" << kProgramUsage;
        return 2;
    }
    if (options.action == ProgramOptions::Action::ShowVersion) {
        std::cout << VersionText() << "\n";
        return 0;
    }
    if (options.action == ProgramOptions::Action::ShowHelp) {
        std::cout << kProgramUsage;
        return 0;
    }
    // Before any thread starts, so that the signals come to the watch alone.
    const StopSignalWatch watch;
    CDemoDevices devices;
    if (options.demo && !StartDemo(options.stick, devices)) {
        return 1;
    }
#ifdef TOVISK_AUTOMATION
    if (!StartAutomation()) {
        return kAutomationFailed;
    }
#endif
    // A closed pipe or pseudo-terminal must read as a failed write, never end the process. pppd
    // inherits the setting too, so a connection left up at exit survives its closed output pipe.
    std::signal(SIGPIPE, SIG_IGN);

    tovisk::mfc::SetResourceModule(ToviskResources());
    tovisk::mfc::SetNotificationAreaQuery(&tovisk::shell::NotificationAreaAvailable);
    const HWND relay = MakeStopRelay();
    SetStopCallback([relay] { PostMessageW(relay, WM_CLOSE, 0, 0); });

    int result = AfxWinMain(argc, argv);

    SetStopCallback({});
    DestroyWindow(relay);
    // Our threads end before the statics they use; a connection left up keeps running.
    tovisk::ras::Shutdown();
#ifdef TOVISK_AUTOMATION
    if (AutomationFailed()) {
        result = kAutomationFailed;
    }
#endif
    return result;
}
