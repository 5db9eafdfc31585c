// Start-up with a stick plugged in: from the main window's creation to its first paint, and to the
// fields its start-up answers fill (identity, access point, operator and signal; the network type
// waits for the stick's own mode report). Discovery's
// probe runs before the window shows, so the first paint waits for it; the fields wait for the
// driver's start-up answers, paced 50 ms apart by the link. The second run's stick answers each
// command 300 ms late.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <filesystem>
#include <fstream>
#include <string>

#include "mfc/detail/NativeWindow.h"
#include "mfc/testing/FrameworkTesting.h"
#include "modem/Modem.h"
#include "modemsim/Simulator.h"
#include "ras/RasBackend.h"
#include "ui/MyToviskDlg.h"

namespace {

namespace seams = tovisk::mfc::testing;

std::wstring TextOf(const CWnd& control) {
    std::wstring text;
    control.GetWindowText(text);
    return text;
}

// Notes the time of the first paint of a widget.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 At() const { return m_at; }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_at < 0) {
            m_at = m_clock.nsecsElapsed();
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    qint64 m_at = -1;
};

void StartUp(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    setenv("TOVISK_SERIAL_UDEV", "0", 1);
    setenv("TOVISK_SERIAL_DEVICES", (folder / "devices").c_str(), 1);
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);

    double painted = 0;
    double filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        modemsim::Options options;
        options.answerDelayMs = static_cast<int>(state.range(0));
        modemsim::Simulator stick(options);
        stick.Start();
        std::ofstream(folder / "devices", std::ios::trunc)
            << stick.PortPath() << "\tHUAWEI Mobile Connect - 3G PC UI Interface\n";
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        FirstPaint paint(clock);
        CMyToviskDlg window;
        bool found = false;
        seams::ModalAnswer answer([&](CDialog& dialog) {
            if (&dialog != &window) {
                dialog.EndDialog(IDCANCEL);
                return;
            }
            tovisk::mfc::detail::NativeOf(window.m_hWnd)->Widget()->installEventFilter(&paint);
            const std::wstring signalBefore = TextOf(window.m_signalPercent);
            found = seams::RunUntil(
                [&] {
                    return TextOf(window.m_hardware) == L"CD96TCPU" && TextOf(window.m_apn) == L"internet" &&
                           window.m_operator.m_text == L"vodafone ES" &&
                           TextOf(window.m_signalPercent) != signalBefore && paint.At() >= 0;
                },
                20000);
            filled += static_cast<double>(clock.nsecsElapsed()) / 1e9;
            painted += static_cast<double>(paint.At()) / 1e9;
            window.EndDialog(IDCANCEL);
        });
        window.DoModal();
        if (!found) {
            state.SkipWithError("the fields were not filled");
            break;
        }
    }
    state.counters["painted_s"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    state.counters["filled_s"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(StartUp)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
