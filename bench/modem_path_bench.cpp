// The whole path of a status report as a user's machine runs it: a stick (another process, on a
// pseudo-terminal) writes, the link's reader reads, the Huawei driver frames and parses, and an
// owner window on its own thread handles the notifications. Each run counts the process's CPU time
// and voluntary context switches (getrusage) and prints them beside the parse-only cost of the
// same lines, measured in the same run, and the latency from the stick's write to the owner's
// handler.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "atlines/status_codes.h"
#include "mfc/Wnd.h"
#include "modem/HuaweiModem.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a connected Huawei stick reports unasked, every line posting integers: traffic (codes 0 to
// 4), network type, then signal, whose notification marks the end of the burst.
const std::string kPostedBurst =
    "\r\n^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,0003E800\r\n"
    "\r\n^MODE:5,4\r\n\r\n^RSSI:17\r\n";
// The same with an operator answer, whose text is sent: the reader waits for the owner's handler.
const std::string kSentBurst = "\r\n+COPS: 0,0,\"vodafone ES\",2\r\n\r\n^MODE:5,4\r\n\r\n^RSSI:17\r\n";
// One line written a byte at a time; its first CR ends it for the parser.
const std::string kTrickledLine = "\r\n^RSSI:17\r\n";

// 9600 baud, 8N1: ten bit times a byte.
constexpr auto kByteTime = std::chrono::nanoseconds(1'041'667);

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int CountLines(const std::string& bytes) {
    int lines = 0;
    bool inLine = false;
    for (const char c : bytes) {
        const bool separator = c == '\r' || c == '\n';
        lines += !separator && !inLine ? 1 : 0;
        inLine = !separator;
    }
    return lines;
}

void SleepUntil(std::int64_t ns) {
    const timespec at{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

struct StickPlan {
    std::string bytes;
    int repeats = 0;
    // From one repeat's start to the next.
    std::chrono::nanoseconds period{};
    // Written one byte per byte time instead of all at once.
    bool trickle = false;
    // The byte whose write is the moment measured from.
    std::size_t markedByte = 0;
};

// The stick: a child process, so that its own wake-ups are not counted with the driver's. It
// writes each repeat on schedule into the pseudo-terminal's master side and notes, in memory
// shared with the parent, when it wrote the marked byte. Only calls that are safe after fork().
class Stick {
public:
    explicit Stick(const StickPlan& plan) : m_plan(plan) {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
            return;
        }
        m_slave = ::ptsname(m_master);
        void* shared = ::mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            return;
        }
        m_stamps = static_cast<std::atomic<std::int64_t>*>(shared);
        if (::pipe2(m_go, O_CLOEXEC) != 0) {
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            Run();
        }
    }
    ~Stick() {
        if (m_go[1] >= 0) {
            ::close(m_go[1]);
        }
        if (m_child > 0) {
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_go[0] >= 0) {
            ::close(m_go[0]);
        }
        if (m_stamps != nullptr) {
            ::munmap(m_stamps, Bytes());
        }
        if (m_master >= 0) {
            ::close(m_master);
        }
    }
    Stick(const Stick&) = delete;
    Stick& operator=(const Stick&) = delete;

    bool Ready() const { return m_child > 0; }
    const std::string& SlavePath() const { return m_slave; }
    std::wstring PortName() const { return std::wstring(m_slave.begin(), m_slave.end()); }
    void Go() const {
        const char go = 1;
        [[maybe_unused]] const ssize_t sent = ::write(m_go[1], &go, 1);
    }
    std::int64_t StampOf(int repeat) const { return m_stamps[repeat].load(std::memory_order_acquire); }

private:
    std::size_t Bytes() const { return sizeof(std::atomic<std::int64_t>) * m_plan.repeats; }

    [[noreturn]] void Run() const {
        char go = 0;
        if (::read(m_go[0], &go, 1) != 1) {
            ::_exit(1);
        }
        const std::int64_t start = NowNs() + 20'000'000;
        for (int r = 0; r < m_plan.repeats; ++r) {
            const std::int64_t at = start + r * m_plan.period.count();
            if (m_plan.trickle) {
                Trickle(r, at);
            } else {
                SleepUntil(at);
                m_stamps[r].store(NowNs(), std::memory_order_release);
                Write(m_plan.bytes.data(), m_plan.bytes.size());
            }
        }
        ::_exit(0);
    }

    void Trickle(int repeat, std::int64_t at) const {
        for (std::size_t i = 0; i < m_plan.bytes.size(); ++i) {
            SleepUntil(at + static_cast<std::int64_t>(i) * kByteTime.count());
            if (i == m_plan.markedByte) {
                m_stamps[repeat].store(NowNs(), std::memory_order_release);
            }
            Write(&m_plan.bytes[i], 1);
        }
    }

    void Write(const char* bytes, std::size_t size) const {
        while (size > 0) {
            const ssize_t put = ::write(m_master, bytes, size);
            if (put <= 0) {
                ::_exit(2);
            }
            bytes += put;
            size -= static_cast<std::size_t>(put);
        }
    }

    StickPlan m_plan;
    int m_master = -1;
    std::string m_slave;
    std::atomic<std::int64_t>* m_stamps = nullptr;
    int m_go[2] = {-1, -1};
    pid_t m_child = -1;
};

// The owner: a thread with a message window that handles the driver's notifications as they come,
// noting when each burst's signal notification arrives.
class Owner {
public:
    explicit Owner(int expected)
        : m_allSeen(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_arrivals(static_cast<std::size_t>(expected)) {
        m_thread = CreateThread(nullptr, 0, &Owner::Main, this, 0, nullptr);
        while (m_window.load() == nullptr) {
            Sleep(1);
        }
    }
    ~Owner() {
        m_stop = true;
        PostMessageW(m_window, WM_NULL, 0, 0);
        WaitForSingleObject(m_thread, 5000);
        CloseHandle(m_thread);
        CloseHandle(m_allSeen);
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    HWND Window() const { return m_window; }
    std::int64_t ArrivalOf(int repeat) const { return m_arrivals[repeat]; }

    // A single wait, so that the measuring thread adds no wake-ups of its own.
    bool WaitForAll(DWORD bound) const { return WaitForSingleObject(m_allSeen, bound) == WAIT_OBJECT_0; }

private:
    static DWORD Main(LPVOID parameter) {
        auto* self = static_cast<Owner*>(parameter);
        HWND window = tovisk::win32::CreateMessageWindow([self](HWND, UINT message, WPARAM code, LPARAM) {
            if (message == WM_MODEM_STATUS && code == MS_SIGNAL) {
                const int seen = self->m_seen.load();
                const int expected = static_cast<int>(self->m_arrivals.size());
                if (seen < expected) {
                    self->m_arrivals[seen] = NowNs();
                    self->m_seen.store(seen + 1);
                }
                if (seen + 1 == expected) {
                    SetEvent(self->m_allSeen);
                }
            }
            return LRESULT{0};
        });
        self->m_window = window;
        while (!self->m_stop) {
            tovisk::win32::PumpMessages(1000);
        }
        DestroyWindow(window);
        return 0;
    }

    HANDLE m_allSeen;
    HANDLE m_thread = nullptr;
    std::atomic<HWND> m_window = nullptr;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_seen = 0;
    std::vector<std::int64_t> m_arrivals;
};

// The Huawei driver on the stick's port, counting the reads it is given.
class PathDriver : public CHuaweiModem {
public:
    explicit PathDriver(CWnd* owner) : CHuaweiModem(L"bench") {
        m_pOwner = owner;
        m_serial.m_pModem = this;
    }
    int Open(const std::wstring& port) { return m_serial.Open(port); }
    void OnDataReceived(const char* data, DWORD length) override {
        ++m_reads;
        CHuaweiModem::OnDataReceived(data, length);
    }
    long Reads() const { return m_reads.load(); }

private:
    std::atomic<long> m_reads = 0;
};

struct Usage {
    double cpuSeconds;
    long voluntarySwitches;
};

Usage ProcessUsage() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// CPU seconds per line of framing and parsing `bytes` with no port, no thread and no owner.
double ParseOnlySecondsPerLine(const std::string& bytes) {
    constexpr int kRounds = 20'000;
    CHuaweiModem driver(L"bench");
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kRounds; ++i) {
        driver.ProcessData(bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    return (ThreadCpuSeconds() - start) / (static_cast<double>(kRounds) * CountLines(bytes));
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

// What one run gave: the process's usage around it, the reads, and when each repeat reached its end.
struct RunFigures {
    Usage before;
    Usage after;
    double reads = 0;
    std::vector<std::int64_t> arrivals;
};

void Report(benchmark::State& state, const StickPlan& plan, const Stick& stick, const RunFigures& run) {
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(plan.repeats));
    for (int r = 0; r < plan.repeats; ++r) {
        latencies.push_back(static_cast<double>(run.arrivals[r] - stick.StampOf(r)) / 1e3);
    }
    const double lines = static_cast<double>(plan.repeats) * CountLines(plan.bytes);
    const double cpuPerLine = (run.after.cpuSeconds - run.before.cpuSeconds) / lines;
    const double parsePerLine = ParseOnlySecondsPerLine(plan.bytes);
    state.counters["reads"] = run.reads;
    state.counters["vcsw/read"] =
        static_cast<double>(run.after.voluntarySwitches - run.before.voluntarySwitches) / run.reads;
    state.counters["cpu_us/line"] = cpuPerLine * 1e6;
    state.counters["parse_us/line"] = parsePerLine * 1e6;
    state.counters["path/parse"] = cpuPerLine / parsePerLine;
    state.counters["p50_us"] = Percentile(latencies, 0.50);
    state.counters["p99_us"] = Percentile(latencies, 0.99);
}

void RunPath(benchmark::State& state, const StickPlan& plan) {
    for (auto _ : state) {
        Stick stick(plan);
        if (!stick.Ready()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        Owner owner(plan.repeats);
        CWnd ownerWindow(owner.Window());
        PathDriver driver(&ownerWindow);
        if (driver.Open(stick.PortName()) != 1) {
            state.SkipWithError("the port did not open");
            driver.Close();
            return;
        }
        RunFigures run;
        run.before = ProcessUsage();
        stick.Go();
        const bool all = owner.WaitForAll(60'000);
        run.after = ProcessUsage();
        driver.Close();
        if (!all) {
            state.SkipWithError("the owner missed notifications");
            return;
        }
        run.reads = static_cast<double>(driver.Reads());
        run.arrivals.reserve(static_cast<std::size_t>(plan.repeats));
        for (int r = 0; r < plan.repeats; ++r) {
            run.arrivals.push_back(owner.ArrivalOf(r));
        }
        Report(state, plan, stick, run);
    }
}

// The tty opened as the layer opens it: raw, non-blocking, one byte enough for a read.
int OpenRawTty(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd >= 0 && ::tcgetattr(fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

// Sleeps while `word` holds `seen`, for a second at most; false when the second passed.
bool WaitOnWord(std::atomic<std::uint32_t>& word, std::uint32_t seen) {
    const timespec second{1, 0};
    return ::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, seen, &second, nullptr, 0) == 0 ||
           errno != ETIMEDOUT;
}

// The machine's own price for the two wake-ups that the path cannot do without, with no layer and
// no parsing: a thread that sleeps in poll() on an edge-triggered epoll set of the tty (as the
// layer watches it), reads what arrived and counts the bursts in a word; a second thread that
// sleeps on the word (a futex) and notes each burst's arrival. Same stick and counters as the
// path, to be read beside it.
void RunFloor(benchmark::State& state, const StickPlan& plan) {
    // Each burst holds this many line feeds; the reader counts bursts by them.
    const auto feedsPerBurst = std::count(plan.bytes.begin(), plan.bytes.end(), '\n');
    for (auto _ : state) {
        Stick stick(plan);
        const int tty = stick.Ready() ? OpenRawTty(stick.SlavePath()) : -1;
        const int arrivals = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event watched{};
        watched.events = EPOLLIN | EPOLLET;
        if (tty < 0 || arrivals < 0 || ::epoll_ctl(arrivals, EPOLL_CTL_ADD, tty, &watched) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        RunFigures run;
        run.arrivals.reserve(static_cast<std::size_t>(plan.repeats));
        std::atomic<std::uint32_t> delivered = 0;
        // Both threads give up after a quiet second, so a lost burst ends the run instead of hanging it.
        std::thread owner([&] {
            std::uint32_t seen = 0;
            while (static_cast<int>(seen) < plan.repeats) {
                const std::uint32_t now = delivered.load();
                if (now == seen && !WaitOnWord(delivered, seen)) {
                    break;
                }
                for (; seen < now; ++seen) {
                    run.arrivals.push_back(NowNs());
                }
            }
        });
        std::thread reader([&] {
            char buffer[1024];
            long feeds = 0;
            pollfd ready{arrivals, POLLIN, 0};
            while (feeds < plan.repeats * feedsPerBurst && ::poll(&ready, 1, 1000) == 1) {
                epoll_event reported{};
                ::epoll_wait(arrivals, &reported, 1, 0);
                int waiting = 0;
                if (::ioctl(tty, FIONREAD, &waiting) != 0 || waiting <= 0) {
                    continue;
                }
                const ssize_t got = ::read(tty, buffer, std::min<std::size_t>(waiting, sizeof buffer));
                if (got <= 0) {
                    continue;
                }
                run.reads += 1;
                const long before = feeds / feedsPerBurst;
                feeds += std::count(buffer, buffer + got, '\n');
                if (feeds / feedsPerBurst > before) {
                    delivered.fetch_add(static_cast<std::uint32_t>(feeds / feedsPerBurst - before));
                    ::syscall(SYS_futex, &delivered, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
                }
            }
        });
        run.before = ProcessUsage();
        stick.Go();
        reader.join();
        owner.join();
        run.after = ProcessUsage();
        for (const int fd : {tty, arrivals}) {
            ::close(fd);
        }
        if (static_cast<int>(run.arrivals.size()) < plan.repeats) {
            state.SkipWithError("bursts went missing");
            return;
        }
        Report(state, plan, stick, run);
    }
}

StickPlan Bursts(const std::string& burst) {
    StickPlan plan;
    plan.bytes = burst;
    plan.repeats = 600;
    plan.period = std::chrono::milliseconds(5);
    plan.markedByte = 0;
    return plan;
}

void BM_PathPostedBursts(benchmark::State& state) {
    RunPath(state, Bursts(kPostedBurst));
}

void BM_FloorOfTwoWakeUps(benchmark::State& state) {
    RunFloor(state, Bursts(kPostedBurst));
}

// The same two wake-ups at the pace of a stick's status lines, one line every 100 ms: the cores
// idle between lines, and waking one costs more than waking it again 5 ms later.
StickPlan StatusLinePace() {
    StickPlan plan;
    plan.bytes = "\r\n^RSSI:17\r\n";
    plan.repeats = 30;
    plan.period = std::chrono::milliseconds(100);
    return plan;
}

void BM_FloorAtStatusLinePace(benchmark::State& state) {
    RunFloor(state, StatusLinePace());
}

// The layer and the driver at the same pace, the owner pumping as the GUI thread does but without
// the window system's event loop: between the floor and the windowed program, it tells the layer's
// share of a line from the toolkit's.
void BM_PathAtStatusLinePace(benchmark::State& state) {
    RunPath(state, StatusLinePace());
}

void BM_PathSentTextBursts(benchmark::State& state) {
    RunPath(state, Bursts(kSentBurst));
}

void BM_PathTrickledLine(benchmark::State& state) {
    StickPlan plan;
    plan.bytes = kTrickledLine;
    plan.repeats = 150;
    // One line after the other with no pause, as a stick at full rate sends them.
    plan.period = kByteTime * plan.bytes.size();
    plan.trickle = true;
    plan.markedByte = kTrickledLine.find('\r', 2);
    RunPath(state, plan);
}

BENCHMARK(BM_PathPostedBursts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOfTwoWakeUps)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorAtStatusLinePace)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathAtStatusLinePace)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathSentTextBursts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathTrickledLine)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
