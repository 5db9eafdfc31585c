// The port object: overlapped requests, carried on by the threads that wait for them.
#include "win32/detail/CommPort.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "win32/Kernel.h"
#include "win32/detail/BackgroundIo.h"
#include "win32/detail/Kernel.h"
#include "win32/detail/ThreadState.h"

namespace tovisk::win32::detail {

namespace {

using Clock = CommRequest::Clock;

// ReadIntervalTimeout with no total time-out: take what has arrived and return.
constexpr DWORD kReturnAtOnce = 0xFFFFFFFFu;

// What poll() reports of a tty whose device has gone.
constexpr short kLineGone = POLLHUP | POLLERR | POLLNVAL;

std::optional<Clock::time_point> TotalDeadline(Clock::time_point now, DWORD multiplier, DWORD constant,
                                               DWORD size) {
    const std::uint64_t total = std::uint64_t{multiplier} * size + constant;
    if (total == 0) {
        return std::nullopt;
    }
    return now + std::chrono::milliseconds(total);
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool HasLineEnd(const char* bytes, std::size_t size) {
    return std::any_of(bytes, bytes + size, [](char c) { return c == '\r' || c == '\n'; });
}

// How one step of a request went.
struct Step {
    enum Kind { Pending, Done, Lost };
    Kind kind = Pending;
    DWORD status = ERROR_SUCCESS;
};

// Bytes the tty holds for reading. read() is called only for those: a tty's read() that finds
// nothing first waits for the kernel's hand-over of bytes still on their way (a context switch on
// every read), whereas they are reported by poll() anyway once they are there.
std::optional<DWORD> BytesWaiting(int fd) {
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) != 0) {
        return std::nullopt;
    }
    return static_cast<DWORD>(std::max(waiting, 0));
}

// `polled`: poll() has just reported the tty, so a read of 0 bytes is the line's end and not a
// line with nothing on it yet.
Step StepRead(int fd, CommRequest& request, Clock::time_point now, bool polled) {
    while (request.done < request.size) {
        // What poll() reported is answered by the first read() whatever the tty holds, so that read
        // needs no count first: it takes what is there, up to the room left. Later reads only follow
        // bytes the tty holds; poll() reports bytes and hang-ups alike.
        const std::optional<DWORD> waiting = polled ? std::nullopt : BytesWaiting(fd);
        if (waiting == 0U) {
            break;
        }
        polled = false;
        char* const at = request.into + request.done;
        const DWORD want = waiting && *waiting > 0 ? std::min(*waiting, request.size - request.done)
                                                   : request.size - request.done;
        const ssize_t got = ::read(fd, at, want);
        if (got > 0) {
            request.holdsLineEnd = request.holdsLineEnd || HasLineEnd(at, static_cast<std::size_t>(got));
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
        if (got == 0 || IsDeviceGone(errno)) {
            return {Step::Lost};
        }
        // Bytes already in hand are delivered; the next read meets the same error and reports it.
        return {Step::Done, request.done > 0 ? ERROR_SUCCESS : CommError(errno)};
    }
    // A read that holds a line end returns as soon as nothing more is waiting: the reader gets a
    // whole line at once, even from a modem that keeps sending with less than the interval between
    // its bytes, which would otherwise keep the read open until its buffer filled.
    const bool settled = request.interval && request.done > 0 &&
                         (request.holdsLineEnd || now - request.lastByte >= *request.interval);
    const bool timedOut = request.deadline && now >= *request.deadline;
    if (request.done == request.size || request.returnAtOnce || settled || timedOut) {
        return {Step::Done};
    }
    return {Step::Pending};
}

Step StepWrite(int fd, CommRequest& request, Clock::time_point now) {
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
        if (IsDeviceGone(errno)) {
            return {Step::Lost};
        }
        return {Step::Done, CommError(errno)};
    }
    // A write time-out ends the request as done, with the count of what went out.
    if (request.done == request.size || (request.deadline && now >= *request.deadline)) {
        return {Step::Done};
    }
    return {Step::Pending};
}

Step StepOf(IoDirection direction, int fd, CommRequest& request, Clock::time_point now, bool polled) {
    return direction == IoDirection::Read ? StepRead(fd, request, now, polled) : StepWrite(fd, request, now);
}

CommRequest NewRequest(OVERLAPPED& overlapped, std::shared_ptr<Event> event, DWORD size) {
    CommRequest request;
    request.overlapped = &overlapped;
    request.event = std::move(event);
    request.issuer = std::this_thread::get_id();
    request.size = size;
    return request;
}

}  // namespace

std::shared_ptr<CommPort> CommPort::Create(UniqueFd tty, DWORD& error) {
    UniqueFd arrivals(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event watched{};
    watched.events = EPOLLIN | EPOLLET;
    if (!arrivals || ::epoll_ctl(arrivals.Get(), EPOLL_CTL_ADD, tty.Get(), &watched) != 0) {
        error = CommError(errno);
        return nullptr;
    }
    return std::shared_ptr<CommPort>(new CommPort(std::move(tty), std::move(arrivals)));
}

CommPort::CommPort(UniqueFd tty, UniqueFd arrivals) : m_tty(std::move(tty)), m_arrivals(std::move(arrivals)) {
    m_dcb.DCBlength = sizeof(DCB);
    m_dcb.fBinary = 1;
}

CommPort::~CommPort() = default;

BOOL CommPort::Read(char* buffer, DWORD size, DWORD* transferred, OVERLAPPED& overlapped,
                    std::shared_ptr<Event> event) {
    // The caller is done with its last read.
    GiveHeldWakes();
    CommRequest request = NewRequest(overlapped, std::move(event), size);
    request.into = buffer;
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    const DWORD interval = m_timeouts.ReadIntervalTimeout;
    request.deadline =
        TotalDeadline(now, m_timeouts.ReadTotalTimeoutMultiplier, m_timeouts.ReadTotalTimeoutConstant, size);
    request.returnAtOnce = interval == kReturnAtOnce && !request.deadline;
    if (interval != 0 && interval != kReturnAtOnce) {
        request.interval = std::chrono::milliseconds(interval);
    }
    return Submit(IoDirection::Read, std::move(request), transferred);
}

BOOL CommPort::Write(const char* bytes, DWORD size, DWORD* transferred, OVERLAPPED& overlapped,
                     std::shared_ptr<Event> event) {
    CommRequest request = NewRequest(overlapped, std::move(event), size);
    request.bytes.assign(bytes, bytes + size);
    std::lock_guard lock(m_mutex);
    request.deadline = TotalDeadline(Clock::now(), m_timeouts.WriteTotalTimeoutMultiplier,
                                     m_timeouts.WriteTotalTimeoutConstant, size);
    return Submit(IoDirection::Write, std::move(request), transferred);
}

BOOL CommPort::Submit(IoDirection direction, CommRequest request, DWORD* transferred) {
    if (transferred != nullptr) {
        *transferred = 0;
    }
    if (m_closed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Queue& queue = QueueOf(direction);
    const auto now = Clock::now();
    // A request left pending by a caller that stopped waiting for it goes first, so that requests
    // of one direction keep their order.
    if (!queue.empty()) {
        Advance(direction, now, 0);
    }
    std::optional<Step> step;
    if (m_lost) {
        step = Step{Step::Lost};
    } else if (queue.empty()) {
        step = StepOf(direction, m_tty.Get(), request, now, false);
    }
    if (step && step->kind == Step::Lost) {
        Lose();
        const bool delivers = direction == IoDirection::Read && request.done > 0;
        step = Step{Step::Done, delivers ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED};
    }
    if (step && step->kind == Step::Done) {
        if (transferred != nullptr) {
            *transferred = request.done;
        }
        Finish(direction, request, step->status);
        SetLastError(step->status);
        return step->status == ERROR_SUCCESS ? TRUE : FALSE;
    }
    request.overlapped->InternalHigh = 0;
    PublishStatus(*request.overlapped, ERROR_IO_PENDING);
    const auto self = shared_from_this();
    {
        const KernelGuard kernel(KernelLock());
        request.event->Reset();
        request.event->Attach(self, direction);
    }
    if (direction == IoDirection::Write) {
        request.inBackground = true;
        CarryOnInBackground(self, direction);
    }
    queue.push_back(std::move(request));
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

void CommPort::Advance(IoDirection direction, Clock::time_point now, short revents) {
    Queue& queue = QueueOf(direction);
    const bool gone = (revents & kLineGone) != 0;
    bool polled = revents != 0;
    while (!queue.empty()) {
        CommRequest& head = queue.front();
        Step step = StepOf(direction, m_tty.Get(), head, now, polled);
        // poll() said the line is gone although read() or write() did not fail: it is gone all the
        // same, and polling it again would only report it again, at once.
        if (step.kind == Step::Pending && gone) {
            step.kind = Step::Lost;
        }
        if (step.kind == Step::Lost) {
            Lose();
            return;
        }
        if (step.kind == Step::Pending) {
            return;
        }
        Finish(direction, head, step.status);
        queue.pop_front();
        // What poll() said was about the head; the next request starts from a fresh look.
        polled = false;
    }
}

void CommPort::Finish(IoDirection direction, const CommRequest& request, DWORD status) {
    OVERLAPPED& overlapped = *request.overlapped;
    overlapped.InternalHigh = request.done;
    {
        // Published and signalled under the kernel lock: a caller that sees the status and issues
        // its next request with the same event resets that event only after this has set it.
        const KernelGuard kernel(KernelLock());
        PublishStatus(overlapped, status);
        request.event->Detach(this, direction);
        request.event->Set();
        // The bytes are the caller's to handle now, on this very thread (see holdingWakes). Every
        // thread that finishes a read of its own has a state already: it waits, or issued it.
        if (direction == IoDirection::Read && status == ERROR_SUCCESS &&
            request.issuer == std::this_thread::get_id()) {
            CurrentThread().holdingWakes = true;
        }
    }
    if (request.inBackground) {
        NoteBackgroundRequestEnded();
    }
}

void CommPort::FinishAll(DWORD status, bool deliverHeldBytes) {
    for (const IoDirection direction : {IoDirection::Read, IoDirection::Write}) {
        Queue& queue = QueueOf(direction);
        for (const CommRequest& request : queue) {
            const bool delivers = deliverHeldBytes && direction == IoDirection::Read && request.done > 0;
            Finish(direction, request, delivers ? ERROR_SUCCESS : status);
        }
        queue.clear();
    }
}

void CommPort::Lose() {
    m_lost = true;
    // What the modem sent before it went is not lost with it.
    FinishAll(ERROR_DEVICE_NOT_CONNECTED, true);
}

void CommPort::CancelCallersRequests() {
    const auto caller = std::this_thread::get_id();
    std::lock_guard lock(m_mutex);
    for (const IoDirection direction : {IoDirection::Read, IoDirection::Write}) {
        Queue& queue = QueueOf(direction);
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->issuer == caller) {
                Finish(direction, *it, ERROR_OPERATION_ABORTED);
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void CommPort::OnClose() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    FinishAll(ERROR_OPERATION_ABORTED, false);
    // A pseudo-terminal keeps its exclusive flag after the last close of its port side, which would
    // lock the next opener out (discovery's probe closes, then the driver opens the same port). Both
    // claims go now, not when the descriptor is closed, which a thread still watching it may delay.
    ::ioctl(m_tty.Get(), TIOCNXCL);
    ::flock(m_tty.Get(), LOCK_UN);
}

IoWatch CommPort::Watch(IoDirection direction) {
    std::lock_guard lock(m_mutex);
    const Queue& queue = QueueOf(direction);
    if (queue.empty()) {
        return {};
    }
    const CommRequest& head = queue.front();
    // Writes are rare and short, so they watch the tty itself.
    IoWatch watch = direction == IoDirection::Read ? IoWatch{m_arrivals.Get(), POLLIN, head.deadline}
                                                   : IoWatch{m_tty.Get(), POLLOUT, head.deadline};
    if (head.interval && head.done > 0) {
        const auto quiet = head.lastByte + *head.interval;
        watch.due = watch.due ? std::min(*watch.due, quiet) : quiet;
    }
    return watch;
}

void CommPort::Drive(IoDirection direction, short revents) {
    std::lock_guard lock(m_mutex);
    if (QueueOf(direction).empty()) {
        return;
    }
    if (direction == IoDirection::Read && revents != 0) {
        revents = TakeArrivals();
    }
    Advance(direction, Clock::now(), revents);
}

short CommPort::TakeArrivals() {
    epoll_event reported{};
    if (::epoll_wait(m_arrivals.Get(), &reported, 1, 0) != 1) {
        return 0;
    }
    // The epoll and poll bits have the same values.
    return static_cast<short>(reported.events & (EPOLLIN | EPOLLHUP | EPOLLERR));
}

}  // namespace tovisk::win32::detail
