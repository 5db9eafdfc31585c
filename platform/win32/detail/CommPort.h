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

#include "win32/Comm.h"
#include "win32/detail/CommFd.h"
#include "win32/detail/Event.h"
#include "win32/detail/IoSource.h"
#include "win32/detail/Object.h"

namespace tovisk::win32::detail {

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
    // Set when the request ends; taken from the record when it is issued, as the caller may drop
    // the record as soon as it sees the request ended.
    std::shared_ptr<Event> event;
    std::thread::id issuer;
    // Reads fill the caller's buffer, which the caller keeps until the request has ended.
    char* into = nullptr;
    // Writes send their own copy.
    std::vector<char> bytes;
    DWORD size = 0;
    DWORD done = 0;
    // A read with bytes in hand ends once the line has been quiet this long, or at once when it
    // holds a line end and nothing more has come.
    std::optional<Clock::duration> interval;
    bool holdsLineEnd = false;
    std::optional<Clock::time_point> deadline;
    Clock::time_point lastByte;
    // A read that takes what has arrived and returns, waiting for nothing.
    bool returnAtOnce = false;
    // A write that the background thread carries on too (see BackgroundIo.h).
    bool inBackground = false;
};

// The port behind a CreateFileW handle. A request that cannot finish when it is issued is carried
// on by the threads that wait on its event (see IoSource.h), a write also in the background (see
// BackgroundIo.h); requests of one direction end in the order they were issued. Once the device has
// gone the port stays failed until it is closed. Closing the handle ends every request still
// pending with ERROR_OPERATION_ABORTED and gives up the claim on the device at once, so that the
// next opener gets in; the descriptor itself is closed when the last thread watching it lets go.
class CommPort : public Object, public IoSource, public std::enable_shared_from_this<CommPort> {
public:
    // Null, with the reason in `error`, when the port's readiness set cannot be made; the tty is closed then.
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

    // `event` is the one named by the record; the request signals it when it ends.
    BOOL Read(char* buffer, DWORD size, DWORD* transferred, OVERLAPPED& overlapped,
              std::shared_ptr<Event> event);
    // The bytes are copied: the caller's buffer may go as soon as the call returns.
    BOOL Write(const char* bytes, DWORD size, DWORD* transferred, OVERLAPPED& overlapped,
               std::shared_ptr<Event> event);
    // Ends the calling thread's requests with ERROR_OPERATION_ABORTED; none of them is touched after.
    void CancelCallersRequests();

    void OnClose() override;
    IoWatch Watch(IoDirection direction) override;
    void Drive(IoDirection direction, short revents) override;

private:
    using Clock = CommRequest::Clock;
    using Queue = std::deque<CommRequest>;

    CommPort(UniqueFd tty, UniqueFd arrivals);

    // All under the port's lock.
    Queue& QueueOf(IoDirection direction) { return direction == IoDirection::Read ? m_reads : m_writes; }
    BOOL Submit(IoDirection direction, CommRequest request, DWORD* transferred);
    // Carries the head requests of `direction` on; `revents` is what poll() last said of the tty.
    void Advance(IoDirection direction, Clock::time_point now, short revents);
    // What the tty has reported to m_arrivals since it was last asked, in poll() terms.
    short TakeArrivals();
    // Hands the record back to its caller and signals its event.
    void Finish(IoDirection direction, const CommRequest& request, DWORD status);
    // Ends every request with `status`; with `deliverHeldBytes`, a read holding bytes succeeds instead.
    void FinishAll(DWORD status, bool deliverHeldBytes);
    // The device has gone: every request ends, and so will every later one.
    void Lose();

    std::mutex m_mutex;
    UniqueFd m_tty;
    // An edge-triggered epoll set holding only the tty's input, which readers watch instead of the
    // tty: a tty polled with nothing to read first waits for the kernel's hand-over of input still
    // on its way, a context switch on nearly every read because that hand-over is what woke the
    // reader, whereas the set is looked into only once the tty has reported something.
    UniqueFd m_arrivals;
    DCB m_dcb{};
    COMMTIMEOUTS m_timeouts{};
    Queue m_reads;
    Queue m_writes;
    bool m_lost = false;
    bool m_closed = false;
};

// The port behind `handle`; null, with ERROR_INVALID_HANDLE, when it is no open port.
std::shared_ptr<CommPort> FindPort(HANDLE handle);

}  // namespace tovisk::win32::detail
