// For implementers inside the layer: an open serial port and the overlapped requests on it.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "win32/comm.h"
#include "win32/detail/CommFd.h"
#include "win32/detail/Object.h"

namespace tovisk::platform::detail {

// A request's record holds its status in Internal (ERROR_IO_PENDING while it runs) and its byte
// count in InternalHigh. The status is published last, so whoever sees it final sees the count too.
inline void PublishStatus(OVERLAPPED& overlapped, DWORD status) {
    std::atomic_ref(overlapped.Internal).store(status, std::memory_order_release);
}
inline DWORD StatusOf(OVERLAPPED& overlapped) {
    return static_cast<DWORD>(std::atomic_ref(overlapped.Internal).load(std::memory_order_acquire));
}

// One overlapped read or write, from its issue to its end.
struct CommRequest {
    using Clock = std::chrono::steady_clock;

    OVERLAPPED* overlapped = nullptr;
    std::thread::id issuer;
    bool isRead = false;
    // Reads fill the caller's buffer, which the caller keeps until the request has ended.
    char* into = nullptr;
    // Writes send their own copy.
    std::vector<char> bytes;
    DWORD size = 0;
    DWORD done = 0;
    // A read with bytes in hand ends once the line has been quiet this long.
    std::optional<Clock::duration> interval;
    std::optional<Clock::time_point> deadline;
    Clock::time_point lastByte;
    // A read that takes what has arrived and returns, waiting for nothing.
    bool returnAtOnce = false;
};

// The port behind a CreateFileW handle. Requests that cannot finish at once are carried on by the
// port's own I/O thread, which sleeps in poll() on the tty and on a wake-up descriptor. The tty is
// closed, and every request still pending ends with ERROR_OPERATION_ABORTED, when the last reference
// to the port goes.
class CommPort : public Object {
public:
    // Null, with the reason in `error`, when the I/O thread cannot be started; the descriptor is closed then.
    static std::shared_ptr<CommPort> Create(UniqueFd tty, DWORD& error);
    ~CommPort() override;
    CommPort(const CommPort&) = delete;
    CommPort& operator=(const CommPort&) = delete;

    // `use(fd, dcb, timeouts)` under the port's lock; `dcb` keeps the fields that termios has no place for.
    template <class Use>
    auto WithSettings(Use use) {
        std::lock_guard lock(m_mutex);
        return use(m_tty.Get(), m_dcb, m_timeouts);
    }

    BOOL Read(char* buffer, DWORD size, DWORD* transferred, OVERLAPPED& overlapped);
    // The bytes are copied: the caller's buffer may go as soon as the call returns.
    BOOL Write(const char* bytes, DWORD size, DWORD* transferred, OVERLAPPED& overlapped);
    // Ends the calling thread's requests with ERROR_OPERATION_ABORTED; none of them is touched after.
    void CancelCallersRequests();

private:
    CommPort(UniqueFd tty, UniqueFd wake);

    using Clock = CommRequest::Clock;

    // Under the port's lock.
    BOOL Submit(std::deque<CommRequest>& queue, CommRequest request, DWORD* transferred);
    // Carries the head requests on; `lineGone` ends those that can make no more progress.
    void AdvanceQueue(std::deque<CommRequest>& queue, Clock::time_point now, bool lineGone);
    // Milliseconds until the next request is due to end on its own, -1 for none.
    int PollTimeout(Clock::time_point now) const;

    void Wake();
    // The I/O thread.
    void Run();

    std::mutex m_mutex;
    UniqueFd m_tty;
    UniqueFd m_wake;
    DCB m_dcb{};
    COMMTIMEOUTS m_timeouts{};
    std::deque<CommRequest> m_reads;
    std::deque<CommRequest> m_writes;
    bool m_stopping = false;
    std::thread m_worker;
};

// The port behind `handle`; null, with ERROR_INVALID_HANDLE, when it is no open port.
std::shared_ptr<CommPort> FindPort(HANDLE handle);

}  // namespace tovisk::platform::detail
