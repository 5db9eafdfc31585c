// Start-up with a stick plugged in: from the main window's creation to its first paint, and to the
// fields its start-up answers fill (identity, access point, operator and signal; the network type
// waits for the stick's own mode report). Discovery's
// probe runs before the window shows, so the first paint waits for it; the fields wait for the
// driver's start-up answers, paced 50 ms apart by the link. The second run's stick answers each
// command 300 ms late.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <fstream>
#include <string>

#include "modem/Modem.h"
#include "modemsim/Simulator.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "windows/WindowFolder.h"
#include "windows/WindowText.h"

namespace {

namespace seams = tovisk::user32::testing;

// Notes the time of the first paint in the window of a title.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 At() const { return m_at; }
    void Watch(const std::wstring& title) {
        m_title = QString::fromStdWString(title);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    FirstPaint(const FirstPaint&) = delete;
    FirstPaint& operator=(const FirstPaint&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && m_at < 0 && widget != nullptr &&
            widget->window()->windowTitle() == m_title) {
            m_at = m_clock.nsecsElapsed();
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    QString m_title;
    qint64 m_at = -1;
};

void StartUp(benchmark::State& state) {
    const CWindowFolder folder("tovisk-startup");
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }

    double painted = 0;
    double filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        modemsim::Options options;
        options.answerDelayMs = static_cast<int>(state.range(0));
        modemsim::Simulator stick(options);
        stick.Start();
        std::ofstream(folder.Devices(), std::ios::trunc)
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
            paint.Watch(TextOf(window));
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
}
BENCHMARK(StartUp)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
