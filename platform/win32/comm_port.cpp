// The port object and its I/O thread: overlapped requests carried on under poll().
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <system_error>

#include "win32/detail/CommPort.h"
#include "win32/kernel.h"

namespace tovisk::platform::detail {

namespace {

using Clock = CommRequest::Clock;

// ReadIntervalTimeout with no total time-out: take what has arrived and return.
constexpr DWORD kReturnAtOnce = 0xFFFFFFFFu;

std::optional<Clock::time_point> TotalDeadline(Clock::time_point now, DWORD multiplier, DWORD constant,
                                               DWORD size) {
    const std::uint64_t total = std::uint64_t{multiplier} * size + constant;
    if (total == 0) {
        return std::nullopt;
    }
    return now + std::chrono::milliseconds(total);
}

// Hands the record back to its caller: the byte count, then the status, then the event.
void Finish(const CommRequest& request, DWORD status) {
    OVERLAPPED& overlapped = *request.overlapped;
    // Read before publishing: once the status is final the caller may reuse or drop the record.
    const HANDLE event = overlapped.hEvent;
    overlapped.InternalHigh = request.done;
    PublishStatus(overlapped, status);
    if (event != nullptr) {
        SetEvent(event);
    }
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

std::optional<DWORD> AdvanceRead(int fd, CommRequest& request, Clock::time_point now) {
    while (request.done < request.size) {
        const ssize_t got = ::read(fd, request.into + request.done, request.size - request.done);
        if (got > 0) {
            request.done += static_cast<DWORD>(got);
            request.lastByte = now;
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && WouldBlock(errno)) {
            break;
        }
        // End of file or EIO: the other end of the line has gone (modem unplugged, pty closed). Bytes
        // already in hand are delivered; the next read meets the same end and reports it.
        if (request.done > 0) {
            return ERROR_SUCCESS;
        }
        return got == 0 ? ERROR_DEVICE_NOT_CONNECTED : CommError(errno);
    }
    const bool quiet = request.interval && request.done > 0 && now - request.lastByte >= *request.interval;
    const bool timedOut = request.deadline && now >= *request.deadline;
    if (request.done == request.size || request.returnAtOnce || quiet || timedOut) {
        return ERROR_SUCCESS;
    }
    return std::nullopt;
}

std::optional<DWORD> AdvanceWrite(int fd, CommRequest& request, Clock::time_point now) {
    while (request.done < request.size) {
        const ssize_t put = ::write(fd, request.bytes.data() + request.done, request.size - request.done);
        if (put > 0) {
            request.done += static_cast<DWORD>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put == 0 || WouldBlock(errno)) {
            break;
        }
        return CommError(errno);
    }
    // A write time-out ends the request as done, with the count of what went out.
    if (request.done == request.size || (request.deadline && now >= *request.deadline)) {
        return ERROR_SUCCESS;
    }
    return std::nullopt;
}

std::optional<DWORD> Advance(int fd, CommRequest& request, Clock::time_point now) {
    return request.isRead ? AdvanceRead(fd, request, now) : AdvanceWrite(fd, request, now);
}

CommRequest NewRequest(OVERLAPPED& overlapped, DWORD size, bool isRead) {
    CommRequest request;
    request.overlapped = &overlapped;
    request.issuer = std::this_thread::get_id();
    request.isRead = isRead;
    request.size = size;
    return request;
}

}  // namespace

std::shared_ptr<CommPort> CommPort::Create(UniqueFd tty, DWORD& error) {
    UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake) {
        error = CommError(errno);
        return nullptr;
    }
    std::shared_ptr<CommPort> port(new CommPort(std::move(tty), std::move(wake)));
    try {
        port->m_worker = std::thread([raw = port.get()] { raw->Run(); });
    } catch (const std::system_error&) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    return port;
}

CommPort::CommPort(UniqueFd tty, UniqueFd wake) : m_tty(std::move(tty)), m_wake(std::move(wake)) {
    m_dcb.DCBlength = sizeof(DCB);
    m_dcb.fBinary = 1;
}

CommPort::~CommPort() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    Wake();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    for (auto* queue : {&m_reads, &m_writes}) {
        for (const CommRequest& request : *queue) {
            Finish(request, ERROR_OPERATION_ABORTED);
        }
    }
    // A pseudo-terminal keeps its exclusive flag after the last close of its port side, which would
    // lock the next opener out (discovery's probe closes, then the driver opens the same port).
    ::ioctl(m_tty.Get(), TIOCNXCL);
}

BOOL CommPort::Read(char* buffer, DWORD size, DWORD* transferred, OVERLAPPED& overlapped) {
    CommRequest request = NewRequest(overlapped, size, true);
    request.into = buffer;
    if (overlapped.hEvent != nullptr) {
        ResetEvent(overlapped.hEvent);
    }
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    const DWORD interval = m_timeouts.ReadIntervalTimeout;
    request.deadline =
        TotalDeadline(now, m_timeouts.ReadTotalTimeoutMultiplier, m_timeouts.ReadTotalTimeoutConstant, size);
    request.returnAtOnce = interval == kReturnAtOnce && !request.deadline;
    if (interval != 0 && interval != kReturnAtOnce) {
        request.interval = std::chrono::milliseconds(interval);
    }
    return Submit(m_reads, std::move(request), transferred);
}

BOOL CommPort::Write(const char* bytes, DWORD size, DWORD* transferred, OVERLAPPED& overlapped) {
    CommRequest request = NewRequest(overlapped, size, false);
    request.bytes.assign(bytes, bytes + size);
    if (overlapped.hEvent != nullptr) {
        ResetEvent(overlapped.hEvent);
    }
    std::lock_guard lock(m_mutex);
    request.deadline = TotalDeadline(Clock::now(), m_timeouts.WriteTotalTimeoutMultiplier,
                                     m_timeouts.WriteTotalTimeoutConstant, size);
    return Submit(m_writes, std::move(request), transferred);
}

BOOL CommPort::Submit(std::deque<CommRequest>& queue, CommRequest request, DWORD* transferred) {
    std::optional<DWORD> status;
    // Requests keep their order: only one with nothing queued before it may start in the caller.
    if (queue.empty()) {
        status = Advance(m_tty.Get(), request, Clock::now());
    }
    if (transferred != nullptr) {
        *transferred = status ? request.done : 0;
    }
    if (status) {
        Finish(request, *status);
        SetLastError(*status);
        return *status == ERROR_SUCCESS ? TRUE : FALSE;
    }
    request.overlapped->InternalHigh = 0;
    PublishStatus(*request.overlapped, ERROR_IO_PENDING);
    queue.push_back(std::move(request));
    Wake();
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

void CommPort::CancelCallersRequests() {
    const auto caller = std::this_thread::get_id();
    std::lock_guard lock(m_mutex);
    for (auto* queue : {&m_reads, &m_writes}) {
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->issuer == caller) {
                Finish(*it, ERROR_OPERATION_ABORTED);
                it = queue->erase(it);
            } else {
                ++it;
            }
        }
    }
    Wake();
}

void CommPort::AdvanceQueue(std::deque<CommRequest>& queue, Clock::time_point now, bool lineGone) {
    while (!queue.empty()) {
        CommRequest& head = queue.front();
        std::optional<DWORD> status = Advance(m_tty.Get(), head, now);
        // poll() said the line is gone but read() or write() did not fail: end the request rather
        // than poll the dead line again and again.
        if (!status && lineGone) {
            status = head.isRead && head.done > 0 ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
        }
        if (!status) {
            return;
        }
        Finish(head, *status);
        queue.pop_front();
    }
}

int CommPort::PollTimeout(Clock::time_point now) const {
    std::optional<Clock::time_point> due;
    const auto consider = [&due](Clock::time_point when) {
        if (!due || when < *due) {
            due = when;
        }
    };
    for (const auto* queue : {&m_reads, &m_writes}) {
        if (queue->empty()) {
            continue;
        }
        const CommRequest& head = queue->front();
        if (head.deadline) {
            consider(*head.deadline);
        }
        if (head.interval && head.done > 0) {
            consider(head.lastByte + *head.interval);
        }
    }
    if (!due) {
        return -1;
    }
    if (*due <= now) {
        return 0;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, std::numeric_limits<int>::max()));
}

void CommPort::Wake() {
    const std::uint64_t one = 1;
    // Only a counter at its limit refuses the write, and that one wakes the thread all the same.
    [[maybe_unused]] const ssize_t rung = ::write(m_wake.Get(), &one, sizeof one);
}

void CommPort::Run() {
    std::unique_lock lock(m_mutex);
    bool lineGone = false;
    while (!m_stopping) {
        const auto now = Clock::now();
        AdvanceQueue(m_reads, now, lineGone);
        AdvanceQueue(m_writes, now, lineGone);
        // The tty is watched only while a request waits on it: an idle port on a dead line must not
        // wake the thread with POLLHUP over and over.
        const short events =
            static_cast<short>((m_reads.empty() ? 0 : POLLIN) | (m_writes.empty() ? 0 : POLLOUT));
        pollfd fds[] = {{m_wake.Get(), POLLIN, 0}, {events != 0 ? m_tty.Get() : -1, events, 0}};
        const int timeout = PollTimeout(now);
        lock.unlock();
        const int ready = ::poll(fds, 2, timeout);
        lock.lock();
        if ((fds[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            // Resets the doorbell; what woke the thread is found by looking at the queues.
            [[maybe_unused]] const ssize_t drained = ::read(m_wake.Get(), &count, sizeof count);
        }
        lineGone = ready > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
}

}  // namespace tovisk::platform::detail
