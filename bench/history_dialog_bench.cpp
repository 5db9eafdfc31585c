// The History dialog at scale: opening it on a store of a year of connections, the store's load
// included, and listing the whole year, to the list painted. Memory is the process's resident set
// once the year is listed, less what it was before the dialog opened (the store then unloaded).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QElapsedTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FileTimes.h"
#include "history/History.h"
#include "history/HistoryFormat.h"
#include "ui/HistoryDlg.h"
#include "user32/testing/FrameworkTesting.h"

namespace {

namespace fs = std::filesystem;
namespace seams = tovisk::user32::testing;

constexpr std::uint64_t kYearSeconds = 365ULL * 24 * 3600;

SYSTEMTIME Calendar(std::uint64_t ticks) {
    const FILETIME stamp = Stamp(ticks);
    SYSTEMTIME time{};
    FileTimeToSystemTime(&stamp, &time);
    return time;
}

// `records` connections evenly over the year up to now, each shorter than the gap to the next.
void WriteYear(const fs::path& path, int records, std::uint64_t now) {
    std::mt19937 random(static_cast<unsigned>(records));
    const std::uint64_t gap = kYearSeconds * kTicksPerSecond / static_cast<std::uint64_t>(records);
    std::uint64_t start = now - kYearSeconds * kTicksPerSecond;
    std::string text;
    for (int i = 0; i < records; ++i) {
        const std::uint64_t end = start + random() % gap;
        text += FormatHistoryLine({Stamp(start), Stamp(end), static_cast<LONG>(random() % 500'000'000),
                                   static_cast<LONG>(random() % 50'000'000)});
        start += gap;
    }
    std::ofstream(path, std::ios::binary) << text;
}

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

void HistoryDialogYear(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "tovisk-history-dialog-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    SYSTEMTIME today{};
    GetSystemTime(&today);
    const std::uint64_t now = Ticks(today);
    WriteYear(folder / "History", records, now);
    const SYSTEMTIME yearAgo = Calendar(now - kYearSeconds * kTicksPerSecond);

    double growthMb = 0;
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CHistory::Shutdown();
        const long before = ResidentKib();
        state.ResumeTiming();
        CHistoryDlg dialog;
        seams::ModalAnswer answer([&](CDialog& shown) {
            seams::PickDate(dialog.m_fromPicker.m_hWnd, yearAgo);
            // The view hears of the rows and paints them.
            seams::ProcessPending();
            listed = dialog.m_list.GetItemCount();
            growthMb += static_cast<double>(ResidentKib() - before) / 1024;
            shown.EndDialog(IDOK);
        });
        dialog.DoModal();
    }
    CHistory::Shutdown();
    if (listed < records * 99 / 100) {
        state.SkipWithError("the year was not listed");
    }
    state.counters["rows"] = listed;
    state.counters["growth_MB"] = benchmark::Counter(growthMb, benchmark::Counter::kAvgIterations);
    fs::current_path(previous);
    fs::remove_all(folder);
}
// Writing the file of a million records takes longer than listing it: one listing a run (more with
// --benchmark_repetitions).
BENCHMARK(HistoryDialogYear)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(HistoryDialogYear)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
