// The usage window with 10^6 History records, all in the last thirteen months (a connection every
// 40 seconds), so that every record falls into the period or one of the twelve before it: the
// computation and paint of an open window, and the first opening with History's load.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "history/History.h"
#include "history/HistoryFormat.h"
#include "res/resource.h"
#include "settings/SettingsStore.h"
#include "usage/UsageDlg.h"
#include "user32/detail/NativeWindow.h"
#include "user32/testing/FrameworkTesting.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1'000'000;
constexpr long long kSpacing = 40;

FILETIME Stamp(long long unixTime) {
    const auto ticks = static_cast<unsigned long long>(unixTime + 11'644'473'600LL) * 10'000'000ULL;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A History file of kRecords connections ending now, in a folder of its own for the run.
class HistoryFolder {
public:
    HistoryFolder() {
        std::string name = (fs::temp_directory_path() / "tovisk-usage-bench-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        }
        m_folder = name;
        std::mt19937 random(7);
        long long start = static_cast<long long>(std::time(nullptr)) - kRecords * kSpacing;
        std::string text;
        for (int i = 0; i < kRecords; ++i) {
            text +=
                FormatHistoryLine({Stamp(start), Stamp(start + 30), static_cast<LONG>(random() % 5'000'000),
                                   static_cast<LONG>(random() % 500'000)});
            start += kSpacing;
        }
        std::ofstream(m_folder / "History", std::ios::binary) << text;
        fs::current_path(m_folder);
    }
    ~HistoryFolder() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    HistoryFolder(const HistoryFolder&) = delete;
    HistoryFolder& operator=(const HistoryFolder&) = delete;

private:
    fs::path m_folder;
};

void UseLimits() {
    ToviskSettings settings;
    settings.usage.billingDay = 15;
    settings.usage.dataLimitMb = 50'000;
    settings.usage.timeLimitHours = 100;
    std::wstring why;
    CSettingsStore::Instance()->Save(settings, why);
}

// Opens the window, shows it and paints it at once; false when it did not come up.
bool Open(CUsageDlg& window) {
    if (!window.Create(IDD_USAGE, CWnd::GetDesktopWindow())) {
        return false;
    }
    window.ShowWindow(SW_SHOW);
    tovisk::user32::detail::NativeOf(window.m_hWnd)->Widget()->repaint();
    return true;
}

void UsageComputeAndPaint(benchmark::State& state) {
    const HistoryFolder folder;
    UseLimits();
    CHistory::Instance();
    CUsageDlg window(LiveConnection{});
    if (!Open(window)) {
        state.SkipWithError("no usage window");
        return;
    }
    QWidget* widget = tovisk::user32::detail::NativeOf(window.m_hWnd)->Widget();
    for (auto _ : state) {
        window.Fill(static_cast<UnixTime>(std::time(nullptr)));
        widget->repaint();
    }
    state.counters["records"] = static_cast<double>(CHistory::Instance()->GetRecords().size());
    window.DestroyWindow();
    CHistory::Shutdown();
}
BENCHMARK(UsageComputeAndPaint)->Unit(benchmark::kMillisecond);

void UsageFirstOpening(benchmark::State& state) {
    const HistoryFolder folder;
    UseLimits();
    for (auto _ : state) {
        CHistory::Shutdown();
        CUsageDlg window(LiveConnection{});
        if (!Open(window)) {
            state.SkipWithError("no usage window");
            return;
        }
        state.PauseTiming();
        window.DestroyWindow();
        tovisk::user32::testing::ProcessPending();
        state.ResumeTiming();
    }
    CHistory::Shutdown();
}
BENCHMARK(UsageFirstOpening)->Unit(benchmark::kMillisecond);

}  // namespace
