// Window messages between threads: how many posted and sent messages per second the layer carries.
// A posted message is what the drivers use for every integer status; a sent one carries each text.
#include <benchmark/benchmark.h>

#include <atomic>

#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace {

constexpr UINT kStatus = WM_USER + 1;
constexpr UINT kStop = WM_USER + 2;
constexpr int kBatch = 1000;

struct Poster {
    HWND target;
    HANDLE go;
    std::atomic<bool> stop = false;
};

// Posts a batch each time `go` is set, as a reader thread posts status codes to the window.
DWORD PostBatches(LPVOID parameter) {
    auto& poster = *static_cast<Poster*>(parameter);
    while (WaitForSingleObject(poster.go, INFINITE) == WAIT_OBJECT_0 && !poster.stop) {
        for (int i = 0; i < kBatch; ++i) {
            PostMessageW(poster.target, kStatus, i, 0);
        }
    }
    return 0;
}

void PostedAcrossThreads(benchmark::State& state) {
    int handled = 0;
    HWND window = tovisk::win32::CreateMessageWindow([&handled](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ++handled;
        return 0;
    });
    Poster poster{window, CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, PostBatches, &poster, 0, nullptr);
    for (auto _ : state) {
        handled = 0;
        SetEvent(poster.go);
        while (handled < kBatch) {
            tovisk::win32::PumpMessages(INFINITE);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    poster.stop = true;
    SetEvent(poster.go);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(poster.go);
    DestroyWindow(window);
}
BENCHMARK(PostedAcrossThreads)->UseRealTime();

struct Receiver {
    std::atomic<HWND> window = nullptr;
};

// Owns a window and handles what is sent to it until told to stop, as the GUI thread does.
DWORD ReceiveUntilStopped(LPVOID parameter) {
    auto& receiver = *static_cast<Receiver*>(parameter);
    bool stopped = false;
    receiver.window =
        tovisk::win32::CreateMessageWindow([&stopped](HWND, UINT message, WPARAM wParam, LPARAM) {
            stopped = stopped || message == kStop;
            return static_cast<LRESULT>(wParam + 1);
        });
    while (!stopped) {
        tovisk::win32::PumpMessages(INFINITE);
    }
    DestroyWindow(receiver.window);
    return 0;
}

void SentAcrossThreads(benchmark::State& state) {
    Receiver receiver;
    HANDLE thread = CreateThread(nullptr, 0, ReceiveUntilStopped, &receiver, 0, nullptr);
    while (receiver.window == nullptr) {
        Sleep(1);
    }
    WPARAM value = 0;
    for (auto _ : state) {
        value = static_cast<WPARAM>(SendMessageW(receiver.window, kStatus, value, 0));
    }
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations());
    PostMessageW(receiver.window, kStop, 0, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
BENCHMARK(SentAcrossThreads)->UseRealTime();

}  // namespace
