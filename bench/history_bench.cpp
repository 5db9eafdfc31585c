// Loading the "History" file and finding a range of days in the store, at 10^4 to 10^6 records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "FileTimes.h"
#include "history/History.h"
#include "history/HistoryFormat.h"

namespace {

namespace fs = std::filesystem;

// Connections of a few minutes to a few hours, one after the other from 2010 on, with counts of
// realistic size; "shuffled" moves the first connection to the end, so the store is out of start
// order and a query for the latest days must walk the list.
class HistoryFiles {
public:
    ~HistoryFiles() {
        std::error_code ignored;
        for (const auto& [key, directory] : m_directories) {
            fs::remove_all(directory, ignored);
        }
    }

    // A directory holding a History file of that many records, made once per run.
    const fs::path& Directory(int records, bool shuffled) {
        auto& directory = m_directories[{records, shuffled}];
        if (directory.empty()) {
            std::string name = (fs::temp_directory_path() / "tovisk-history-bench-XXXXXX").string();
            if (mkdtemp(name.data()) == nullptr) {
                throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
            }
            directory = name;
            Write(directory / "History", records, shuffled);
        }
        return directory;
    }

private:
    static void Write(const fs::path& path, int records, bool shuffled) {
        std::mt19937 random(static_cast<unsigned>(records));
        std::uint64_t start = Ticks({2010, 1, 0, 1, 0, 0, 0, 0});
        std::string text;
        for (int i = 0; i < records; ++i) {
            start += (60 + random() % 7200) * kTicksPerSecond;
            const std::uint64_t end = start + (60 + random() % 14400) * kTicksPerSecond;
            text += FormatHistoryLine({Stamp(start), Stamp(end), static_cast<LONG>(random() % 500'000'000),
                                       static_cast<LONG>(random() % 50'000'000)});
            start = end;
        }
        if (shuffled) {
            const std::size_t firstLine = text.find('\n') + 1;
            text = text.substr(firstLine) + text.substr(0, firstLine);
        }
        std::ofstream(path, std::ios::binary) << text;
    }

    std::map<std::pair<int, bool>, fs::path> m_directories;
};

HistoryFiles g_files;

void EnterStore(int records, bool shuffled) {
    CHistory::Shutdown();
    fs::current_path(g_files.Directory(records, shuffled));
}

void BM_LoadHistory(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    EnterStore(records, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CHistory::Instance()->GetRecords().data());
        state.PauseTiming();
        CHistory::Shutdown();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size("History")));
}
BENCHMARK(BM_LoadHistory)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

// The history dialog's usual question: the current month up to today, at the end of the list.
void FindLastMonth(benchmark::State& state, bool shuffled) {
    EnterStore(static_cast<int>(state.range(0)), shuffled);
    const CHistory* store = CHistory::Instance();
    const auto& records = store->GetRecords();
    const auto latest = std::max_element(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return CompareFileTime(&a.startTime, &b.startTime) < 0;
    });
    SYSTEMTIME to{};
    FileTimeToSystemTime(&latest->startTime, &to);
    SYSTEMTIME from = to;
    from.wDay = 1;
    int first = -1;
    int last = -1;
    for (auto _ : state) {
        store->FindRange(from, to, first, last);
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(last);
    }
    state.counters["found"] = last - first + 1;
}

void BM_FindRangeInStartOrder(benchmark::State& state) {
    FindLastMonth(state, false);
}
BENCHMARK(BM_FindRangeInStartOrder)->RangeMultiplier(10)->Range(10'000, 1'000'000);

void BM_FindRangeOutOfStartOrder(benchmark::State& state) {
    FindLastMonth(state, true);
}
BENCHMARK(BM_FindRangeOutOfStartOrder)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMicrosecond);

// The store's first connections after a load of 10^6 records, as a long-used store meets them: each
// one is kept in the list and appended to the file.
void BM_AddRecordsAfterLoad(benchmark::State& state) {
    constexpr int kRecords = 1'000'000;
    const auto added = static_cast<int>(state.range(0));
    const SYSTEMTIME start{2030, 1, 2, 1, 10, 0, 0, 0};
    const SYSTEMTIME end{2030, 1, 2, 1, 11, 0, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        EnterStore(kRecords, false);
        CHistory* store = CHistory::Instance();
        state.ResumeTiming();
        for (int i = 0; i < added; ++i) {
            store->AddRecord(1000, 100, start, end);
        }
    }
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * added,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CHistory::Shutdown();
}
BENCHMARK(BM_AddRecordsAfterLoad)->Arg(2)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
