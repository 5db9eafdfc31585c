// Tovisk: the program's entry. It reads the options, starts the demo's simulated stick and dial-up
// service when asked, turns SIGINT and SIGTERM into a close request to the main window, and runs
// the application object, whose main window is the program's face.
//
//   tovisk                       real serial devices and pppd
//   tovisk --demo                a simulated stick and dial-up service
//   --dialect huawei|ec169|zte   the demo stick's kind (default huawei)

#include <clocale>
#include <csignal>
#include <iostream>
#include <string>

#include "app/MyToviskApp.h"
#include "app/StopRequest.h"
#include "app/StopSignals.h"
#include "app/demo/DemoDevices.h"
#include "ras/RasBackend.h"
#include "res/Resources.h"
#include "win32/messages.h"

// The application object the framework runs.
CMyToviskApp theApp;

namespace {

struct Options {
    bool demo = false;
    modemsim::Dialect dialect = modemsim::Dialect::HuaweiE;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--dialect" && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "huawei") {
                options.dialect = modemsim::Dialect::HuaweiE;
            } else if (name == "ec169") {
                options.dialect = modemsim::Dialect::HuaweiEC169;
            } else if (name == "zte") {
                options.dialect = modemsim::Dialect::Zte;
            } else {
                std::cerr << "tovisk: unknown dialect " << name << "\n";
                return false;
            }
        } else {
            std::cerr << "usage: tovisk [--demo [--dialect huawei|ec169|zte]]\n";
            return false;
        }
    }
    return true;
}

// A stop request comes on the signal watch's thread, which must not touch windows. It posts to this
// window, made on the GUI thread before the application runs, and the GUI thread asks the main
// window to close. A request that comes before the main window exists waits in the queue until the
// window's loop runs.
HWND MakeStopRelay() {
    return tovisk::platform::CreateMessageWindow([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        CWinApp* app = AfxGetApp();
        if (message == WM_CLOSE && app != nullptr && app->m_pMainWnd != nullptr &&
            app->m_pMainWnd->m_hWnd != nullptr) {
            app->m_pMainWnd->PostMessage(WM_CLOSE);
        }
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    if (!StartStopSignalWatch()) {
        std::cerr << "tovisk: cannot watch for SIGINT and SIGTERM; they end the program at once\n";
    }
    // A closed pipe or pseudo-terminal must read as a failed write, never end the process. pppd
    // inherits the setting too, so a connection left up at exit survives its closed output pipe.
    std::signal(SIGPIPE, SIG_IGN);

    CDemoDevices devices;
    if (options.demo && !devices.Start(options.dialect)) {
        return 1;
    }
    tovisk::mfc::SetResourceModule(ToviskResources());
    const HWND relay = MakeStopRelay();
    SetStopCallback([relay] { PostMessageW(relay, WM_CLOSE, 0, 0); });

    const int result = AfxWinMain(argc, argv);

    SetStopCallback({});
    DestroyWindow(relay);
    // Our threads end before the statics they use; a connection left up keeps running.
    tovisk::ras::Shutdown();
    EndStopSignalWatch();
    return result;
}
