// From a status line that the stick writes on its pseudo-terminal to the main window's label showing
// it: the program's own main window, discovery, driver, serial link and event loop, with a simulated
// Huawei stick on a real pseudo-terminal. Each line is an operator report with a name of its own;
// its time ends when the operator label paints that name. Reported as p50 and p99 of the lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/Log.h"
#include "modemsim/Simulator.h"
#include "ras/RasBackend.h"
#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/MessageBoxRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the label paints with the awaited text, and ends the wait for it.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(CCustomStatic& label) : m_label(label) {}

    // Runs the event loop until the label has painted `text`; false after five seconds.
    bool WaitForPaint(const std::wstring& text, Clock::time_point& paintedAt) {
        m_awaited = text;
        m_painted = false;
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        if (!m_painted) {
            loop.exec();
        }
        m_loop = nullptr;
        paintedAt = m_paintedAt;
        return m_painted;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted && m_label.m_text == m_awaited) {
            m_paintedAt = Clock::now();
            m_painted = true;
            if (m_loop != nullptr) {
                m_loop->quit();
            }
        }
        return false;
    }

private:
    CCustomStatic& m_label;
    std::wstring m_awaited;
    bool m_painted = false;
    Clock::time_point m_paintedAt;
    QEventLoop* m_loop = nullptr;
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void MeasureLines(benchmark::State& state, modemsim::Simulator& stick, CMyToviskDlg& window) {
    if (window.m_pModem == nullptr) {
        state.SkipWithError("discovery found no stick");
        return;
    }
    PaintWatch watch(window.m_operator);
    tovisk::user32::testing::WidgetOf(window.m_operator.m_hWnd)->installEventFilter(&watch);
    // The driver's start-up script ends with the operator question; its answer shows first.
    Clock::time_point paintedAt;
    if (!watch.WaitForPaint(L"vodafone ES", paintedAt)) {
        state.SkipWithError("the start-up operator never showed");
        return;
    }
    tovisk::user32::testing::RunUntil([] { return false; }, 1000);  // the rest of the script's answers

    std::vector<double> micros;
    int line = 0;
    for (auto _ : state) {
        char name[32];
        std::snprintf(name, sizeof name, "Operator %04d", ++line % 10000);
        const std::wstring shown(name, name + std::char_traits<char>::length(name));
        const Clock::time_point written = Clock::now();
        stick.SendUnsolicited(std::string("+COPS: 0,0,\"") + name + "\",2");
        if (!watch.WaitForPaint(shown, paintedAt)) {
            state.SkipWithError("a line never reached the label");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(paintedAt - written).count());
    }
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}

void StatusLineToLabel(benchmark::State& state) {
    modemsim::Options options;
    options.unsolicitedIntervalMs = 0;  // only the lines measured
    modemsim::Simulator stick(options);
    if (!stick.Start()) {
        state.SkipWithError("no pseudo-terminal for the stick");
        return;
    }
    // The program's folder: its "Log.txt" and the device list that discovery reads.
    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-latency-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::ofstream(folder / "devices.list")
        << stick.PortPath() << "\tHUAWEI Mobile Connect - 3G PC UI Interface\n";
    tovisk::setupapi::SetDeviceListPath((folder / "devices.list").string());
    tovisk::setupapi::SetUdevSourceEnabled(false);
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);

    {
        tovisk::win32::MessageBoxRecorder boxes(IDOK);
        CMyToviskDlg window;
        tovisk::user32::testing::ModalAnswer answer([&](CDialog&) {
            MeasureLines(state, stick, window);
            window.PostMessage(WM_CLOSE);
        });
        window.DoModal();
    }
    CLog::Shutdown();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(StatusLineToLabel)->Iterations(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
