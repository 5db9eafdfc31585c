// The traffic graph: one paint of the traffic window's graph at its real size (215 by 98 pixels)
// with both sample arrays full, as every rate report repaints it, once a second while connected.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <cmath>

#include "res/Resources.h"
#include "res/resource.h"
#include "ui/TrafficDlg.h"
#include "user32/testing/FrameworkTesting.h"

namespace {

void TrafficGraphPaint(benchmark::State& state) {
    tovisk::mfc::SetResourceModule(ToviskResources());
    CTrafficDlg window;
    if (!window.Create(IDD_TRAFFIC, CWnd::GetDesktopWindow())) {
        state.SkipWithError("no traffic window");
        return;
    }
    window.ShowWindow(SW_SHOW);
    tovisk::user32::testing::ProcessPending();
    CRect client;
    window.m_traffic.GetClientRect(&client);
    for (int i = 0; i < client.Width(); ++i) {
        window.SetDownloadRate(static_cast<float>(200 + 150 * std::sin(i / 9.0)));
        window.SetUploadRate(static_cast<float>(30 + 20 * std::cos(i / 5.0)));
    }
    QWidget* graph = tovisk::user32::testing::WidgetOf(window.m_traffic.m_hWnd);
    if (!graph->isVisible()) {
        state.SkipWithError("the graph is not shown, so it would not paint");
        return;
    }
    for (auto _ : state) {
        graph->repaint();
    }
    state.counters["columns"] = static_cast<double>(window.m_traffic.m_downloadSamples.size());
    window.DestroyWindow();
}
BENCHMARK(TrafficGraphPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
