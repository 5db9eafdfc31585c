// Helpers for the kernel and messaging tests: layer threads running lambdas, and a window that
// records what it is given.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace tovisk::win32::testing {

// Bound for waits that must succeed; reaching it means the behaviour under test is broken.
inline constexpr DWORD kLongWait = 5000;

// The message the queue tests post and send to their windows.
inline constexpr UINT kStatus = WM_USER + 1;

// Waits outside the layer (so nothing is handled meanwhile) until `condition` holds; false when it
// still does not after the long bound.
template <class Condition>
bool Eventually(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWait);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// A CreateThread thread running `body`; the caller closes the handle.
inline HANDLE StartThread(std::function<DWORD()> body, DWORD* threadId = nullptr) {
    auto* owned = new std::function<DWORD()>(std::move(body));
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            const std::unique_ptr<std::function<DWORD()>> run(
                static_cast<std::function<DWORD()>*>(parameter));
            return (*run)();
        },
        owned, 0, threadId);
    if (thread == nullptr) {
        delete owned;
    }
    return thread;
}

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;

    bool operator==(const Received&) const = default;
};

// A message window on the calling thread that records every message with the thread that handled
// it and answers with `answer` (by default the wParam doubled).
class RecordingWindow {
public:
    explicit RecordingWindow(std::function<LRESULT(UINT, WPARAM, LPARAM)> answer = nullptr)
        : m_answer(std::move(answer)) {
        m_handle = CreateMessageWindow([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            {
                const std::lock_guard lock(m_lock);
                m_received.push_back({message, wParam, lParam, GetCurrentThreadId()});
            }
            return m_answer ? m_answer(message, wParam, lParam) : static_cast<LRESULT>(wParam * 2);
        });
    }
    ~RecordingWindow() { DestroyWindow(m_handle); }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND handle() const { return m_handle; }
    std::vector<Received> received() const {
        const std::lock_guard lock(m_lock);
        return m_received;
    }

private:
    std::function<LRESULT(UINT, WPARAM, LPARAM)> m_answer;
    mutable std::mutex m_lock;
    std::vector<Received> m_received;
    HWND m_handle = nullptr;
};

}  // namespace tovisk::win32::testing
