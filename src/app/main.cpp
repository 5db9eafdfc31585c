// Tovisk: finds the modem, shows what it reports, and in the demo dials a simulated connection.
//
//   tovisk                 real serial devices and pppd; runs until interrupted
//   tovisk --demo          a simulated stick and dial-up service; dials, shows traffic, hangs up
//   --dialect huawei|ec169|zte   the demo stick's kind (default huawei)
//   --seconds N            stop after N seconds
//   --connected-for N      how long the demo connection stays up (default 12 seconds)

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/ConsoleFront.h"
#include "app/Log.h"
#include "app/StopRequest.h"
#include "app/StopSignals.h"
#include "app/demo/DemoDevices.h"
#include "dialup/Dialup.h"
#include "history/History.h"
#include "modem/Modem.h"
#include "modem/ModemFinder.h"
#include "ras/RasBackend.h"
#include "win32/kernel.h"
#include "win32/messages.h"
#include "win32/systime.h"

namespace {

struct Options {
    bool demo = false;
    modemsim::Dialect dialect = modemsim::Dialect::HuaweiE;
    long seconds = -1;
    long connectedFor = 12;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--connected-for" && i + 1 < argc) {
            options.connectedFor = std::strtol(argv[++i], nullptr, 10);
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
            std::cerr << "usage: tovisk [--demo [--dialect huawei|ec169|zte] [--connected-for N]]"
                         " [--seconds N]\n";
            return false;
        }
    }
    return true;
}

// What the demo does with its simulated connection, second by second.
class CDemoScript {
public:
    CDemoScript(CConsoleFront& front, CModem& modem, CDemoDevices& devices, long connectedFor)
        : m_front(front), m_modem(modem), m_devices(devices), m_connectedForMs(connectedFor * 1000) {}

    // Called once a second; false when the demo is over.
    bool Tick(DWORD elapsedMs) {
        if (!m_dialed && elapsedMs >= 3000 && m_modem.GetEntryCount() > 0) {
            m_dialed = true;
            std::wcout << L"Dialing " << m_modem.GetEntryName(0) << std::endl;
            Dial(m_modem.GetEntryName(0), L"demo", L"demo");
        }
        if (m_connectedAt != 0 && elapsedMs - m_connectedAt >= m_connectedForMs && g_bConnected.load()) {
            std::wcout << L"Disconnecting" << std::endl;
            HangUp();
        }
        return !m_finished;
    }

    void OnDialProgress(DWORD state, DWORD error, DWORD elapsedMs) {
        if (state == RASCS_Connected && error == 0) {
            m_connectedAt = elapsedMs;
            GetSystemTime(&m_start);
            m_front.ResetTotals();
            m_devices.Stick().SetDataCallUp(true);
        } else if (state == RASCS_Disconnected || error != 0) {
            m_devices.Stick().SetDataCallUp(false);
            if (m_connectedAt != 0) {
                SYSTEMTIME end;
                GetSystemTime(&end);
                CHistory::Instance()->AddRecord(m_front.BytesReceived(), m_front.BytesSent(), m_start, end);
                std::wcout << L"History: " << CHistory::Instance()->GetRecords().size() << L" connections"
                           << std::endl;
            }
            m_finished = true;
        }
    }

private:
    CConsoleFront& m_front;
    CModem& m_modem;
    CDemoDevices& m_devices;
    DWORD m_connectedForMs;
    bool m_dialed = false;
    bool m_finished = false;
    DWORD m_connectedAt = 0;
    SYSTEMTIME m_start{};
};

int Run(const Options& options) {
    CDemoDevices devices;
    if (options.demo && !devices.Start(options.dialect)) {
        return 1;
    }

    CConsoleFront front(std::wcout);
    CWnd owner(
        tovisk::platform::CreateMessageWindow([&front](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
            return front.OnMessage(message, wParam, lParam);
        }));
    // A stop wakes the loop below at once.
    SetStopCallback([window = owner.GetSafeHwnd()] { PostMessageW(window, WM_NULL, 0, 0); });

    std::unique_ptr<CModem> modem(CModemFinder().CreateModem());
    if (!modem) {
        // Stopped during discovery: nothing more happens.
        if (IsStopRequested()) {
            return 0;
        }
        std::wcout << L"No Modem Found!!" << std::endl;
        return 1;
    }
    std::wcout << L"Port: " << modem->GetPortName() << std::endl;
    if (!modem->Initialize(&owner)) {
        std::wcout << L"The modem could not be initialized; see Log.txt" << std::endl;
        modem->Close();
        ReleaseDialOwner(&owner);
        return 1;
    }
    for (int i = 0; i < modem->GetEntryCount(); ++i) {
        std::wcout << L"Profile: " << modem->GetEntryName(i) << std::endl;
    }

    const DWORD started = GetTickCount();
    std::unique_ptr<CDemoScript> script;
    if (options.demo) {
        script = std::make_unique<CDemoScript>(front, *modem, devices, options.connectedFor);
        front.onDialProgress = [&script, started](DWORD state, DWORD error) {
            script->OnDialProgress(state, error, GetTickCount() - started);
        };
    }
    DWORD nextTick = 0;
    while (!IsStopRequested()) {
        // Messages wake the loop at once; the timeout only paces the demo's script and the stop checks.
        tovisk::platform::PumpMessages(1000);
        const DWORD elapsed = GetTickCount() - started;
        if (options.seconds >= 0 && elapsed >= static_cast<DWORD>(options.seconds) * 1000) {
            break;
        }
        if (script && elapsed >= nextTick) {
            nextTick = elapsed + 1000;
            if (!script->Tick(elapsed)) {
                break;
            }
        }
    }

    if (g_bConnected.load()) {
        HangUp();
    }
    modem->Close();
    ReleaseDialOwner(&owner);
    return 0;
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

    const int result = Run(options);
    // Our threads end before the statics they use; a connection left up keeps running.
    tovisk::ras::Shutdown();
    EndStopSignalWatch();
    CHistory::Shutdown();
    CLog::Instance()->Write(L"Info : Application Shutting down\n");
    CLog::Shutdown();
    return result;
}
