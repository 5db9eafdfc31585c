// Tovisk: the program's entry. It reads the options, makes sure there is a display, enters the data
// folder, starts the demo's simulated stick and dial-up service when asked, turns SIGINT and
// SIGTERM into a close request to the main window, and runs the application object, whose main
// window is the program's face.

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "app/DataFolder.h"
#include "app/DisplayCheck.h"
#include "app/MyToviskApp.h"
#include "app/ProgramEnvironment.h"
#include "app/ProgramHook.h"
#include "app/ProgramOptions.h"
#include "app/SingleInstance.h"
#include "app/StopSignals.h"
#include "app/WindowSystem.h"
#include "base/StopRequest.h"
#include "demo/DemoDevices.h"
#include "mfc/ModalDismissal.h"
#include "profiles/ProfileSettings.h"
#include "ras/RasBackend.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "settings/Autostart.h"
#include "settings/SettingsStore.h"
#include "shell/Balloon.h"
#include "shell/ShellApi.h"
#include "user32/Desktop.h"
#include "win32/Messages.h"
#include "win32/Text.h"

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

// A later start of the program asks, from the instance's listening thread, for the main window.
constexpr UINT kShowMainWindow = WM_USER + 1;

// A stop request comes on the signal watch's thread, which must not touch windows. It posts to this
// window, made on the GUI thread before the application runs, and the GUI thread ends whatever box
// or dialog waits for a person, then asks the main window to close. A request that comes before the
// main window exists waits in the queue until the first loop of the GUI runs.
HWND MakeStopRelay() {
    return tovisk::win32::CreateMessageWindow([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        CWinApp* app = AfxGetApp();
        const bool mainWindow =
            app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr;
        if (message == WM_CLOSE) {
            tovisk::mfc::DismissModalWindows();
            if (mainWindow) {
                app->m_pMainWnd->PostMessage(WM_CLOSE);
            }
        } else if (message == kShowMainWindow && mainWindow) {
            // As the tray menu's Show does.
            app->m_pMainWnd->PostMessage(WM_COMMAND, ID_TRAY_SHOW);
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

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// $XDG_CONFIG_HOME/tovisk/tovisk.conf, or under ~/.config when that is not set (or not absolute, as
// the base directory rules require); empty when there is no home either, and the settings then last
// for the run only.
std::filesystem::path SettingsPath() {
    const std::string config = Variable("XDG_CONFIG_HOME");
    const std::string home = Variable("HOME");
    std::filesystem::path base;
    if (config.starts_with('/')) {
        base = config;
    } else if (home.starts_with('/')) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "tovisk" / "tovisk.conf";
}

DisplaySettings DisplayFromEnvironment() {
    return DisplaySettings{Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
                           Variable("XDG_RUNTIME_DIR")};
}

// The demo's files go to a folder of their own; false, with the reason on standard error, when
// that cannot be done.
bool EnterDemoFolder() {
    const std::filesystem::path folder = StateFolderFromEnvironment() / "demo";
    std::string why;
    if (!EnterDataFolder(folder, why)) {
        std::cerr << "tovisk: cannot make the demo's folder: " << why << "\n";
        return false;
    }
    std::cout << "Tovisk demo: Log.txt and History are kept in " << folder.string() << std::endl;
    // The demo's pretend profile and login stay out of the user's own settings.
    CSettingsStore::SetPath(folder / "tovisk.conf");
    return true;
}

// The real program works in its data folder; on a first start there, the History of the folder it
// was started from (where earlier versions kept it) comes along as a copy. False, with the reason
// on standard error, when the folder cannot be made or entered.
bool EnterProgramFolder(const std::filesystem::path& chosen) {
    std::error_code error;
    const std::filesystem::path started = std::filesystem::current_path(error);
    const std::filesystem::path folder =
        chosen.empty() ? StateFolderFromEnvironment() : std::filesystem::absolute(chosen, error);
    std::string why;
    if (!EnterDataFolder(folder, why)) {
        std::cerr << "tovisk: cannot use the data folder: " << why << "\n";
        return false;
    }
    if (started.empty()) {
        return true;
    }
    if (CopyEarlierHistory(started, folder, why)) {
        std::cout << "tovisk: copied " << (started / "History").string() << " to " << folder.string()
                  << "; the original stays where it was" << std::endl;
    } else if (!why.empty()) {
        std::cerr << "tovisk: cannot copy the earlier History " << why << "\n";
    }
    return true;
}

// The installed helper beside this program (bin/ and libexec/ under one prefix); the configured
// place when the program runs from elsewhere (its build folder).
std::string PeerWriterPath(const std::string& configured) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return configured;
    }
    const std::filesystem::path beside =
        std::filesystem::weakly_canonical(program.parent_path() / TOVISK_PEER_WRITER_FROM_PROGRAM, error);
    return !error && std::filesystem::exists(beside, error) ? beside.string() : configured;
}

// The new-profile assistant's settings: the helper beside this program, the pkexec to run it with
// (TOVISK_PKEXEC names the tests' stand-in), and the peers folder the Profile list reads.
void ConfigureProfiles(const ProgramEnvironment& environment) {
    tovisk::profiles::ProfileSettings settings;
    settings.writerCommand = tovisk::profiles::GetProfileSettings().writerCommand;
    settings.writerCommand.back() = PeerWriterPath(settings.writerCommand.back());
    if (!environment.pkexecProgram.empty()) {
        settings.writerCommand.front() = environment.pkexecProgram;
    }
    if (!environment.peersFolder.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(environment.peersFolder, error);
        settings.peersFolder = error ? environment.peersFolder : absolute.string();
    }
    tovisk::profiles::SetProfileSettings(settings);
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
    // The autostart entry's place, for the option and for the settings dialog alike.
    SetAutostartEntryPath(AutostartEntryPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    if (options.action == ProgramOptions::Action::SetStartAtLogin) {
        if (!SetStartAtLogin(options.startAtLogin)) {
            std::cerr << "tovisk: cannot change the autostart entry\n";
            return 1;
        }
        std::cout << "Tovisk starts at login: " << (IsStartAtLogin() ? "on" : "off") << "\n";
        return 0;
    }
    // The environment is read here alone; the layer has its settings before anything uses it.
    const ProgramEnvironment environment =
        ReadProgramEnvironment([](const char* name) { return std::getenv(name); }, std::cerr);
    ApplyProgramEnvironment(environment);
    // Before any thread starts, so that the signals come to the watch alone.
    const StopSignalWatch watch;
    if (const std::string reason = NoDisplayReason(DisplayFromEnvironment()); !reason.empty()) {
        std::cerr << reason << "\n";
        return 1;
    }
    CSettingsStore::SetPath(SettingsPath());
    if (options.demo ? !EnterDemoFolder() : !EnterProgramFolder(options.dataDir)) {
        return 1;
    }
    std::error_code noFolder;
    CSingleInstance instance(std::filesystem::current_path(noFolder), Variable("XDG_RUNTIME_DIR"));
    if (!instance.IsFirst()) {
        const bool shown = instance.AskFirstToShow();
        std::cerr << "tovisk: already running with " << std::filesystem::current_path(noFolder).string()
                  << (shown ? "; its window is shown\n" : "; it did not answer\n");
        return 0;
    }
    CDemoDevices devices;
    if (options.demo && !devices.Start(options.stick)) {
        return 1;
    }
    IProgramHook* const hook = ProgramHook();
    if (hook != nullptr) {
        if (const std::optional<int> status =
                hook->Start([](const char* name) { return std::getenv(name); })) {
            return *status;
        }
    }
    // A closed pipe or pseudo-terminal must read as a failed write, never end the process. pppd
    // inherits the setting too, so a connection left up at exit survives its closed output pipe.
    std::signal(SIGPIPE, SIG_IGN);

    ChooseWindowSystem();
    tovisk::mfc::SetResourceModule(ToviskResources());
    ConfigureProfiles(environment);
    tovisk::user32::SetNotificationAreaQuery(&tovisk::shell::NotificationAreaAvailable);
    // Only a session bus the environment names (or the user's bus socket) is asked; without one,
    // connecting could start a bus of its own.
    std::error_code noBus;
    tovisk::shell::SetNotificationsEnabled(
        !Variable("DBUS_SESSION_BUS_ADDRESS").empty() ||
        (!Variable("XDG_RUNTIME_DIR").empty() &&
         std::filesystem::exists(std::filesystem::path(Variable("XDG_RUNTIME_DIR")) / "bus", noBus)));
    const HWND relay = MakeStopRelay();
    SetStopCallback([relay] { PostMessageW(relay, WM_CLOSE, 0, 0); });
    instance.Listen([relay] { PostMessageW(relay, kShowMainWindow, 0, 0); });

    const int result = AfxWinMain(argc, argv);

    SetStopCallback({});
    DestroyWindow(relay);
    // Our threads end before the statics they use; a connection left up keeps running.
    tovisk::ras::Shutdown();
    return hook != nullptr ? hook->Finish(result) : result;
}
