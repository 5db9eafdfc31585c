// The serial stack: line framing of what the link reads, how soon a read completes after the modem
// has sent, and one stop-and-wait command cycle through the link against a simulated stick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "modem/Modem.h"
#include "modemsim/Simulator.h"
#include "win32/Comm.h"
#include "win32/Kernel.h"

namespace {

// Counts lines and, as the drivers do, completes the command in flight on a final result.
class CCountingModem : public CModem {
public:
    CCountingModem() : CModem(L"bench"), m_hFinal(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        m_serial.m_pModem = this;
    }
    ~CCountingModem() override { CloseHandle(m_hFinal); }

    int Initialize(CWnd* /*owner*/) override { return 0; }
    void ParseLine(const char* line) override {
        ++lines;
        if (std::strstr(line, "OK") != nullptr) {
            m_serial.CompleteCommand();
            SetEvent(m_hFinal);
        }
    }

    int Open(const std::string& path) { return m_serial.Open(std::wstring(path.begin(), path.end())); }
    bool WaitForFinal() const { return WaitForSingleObject(m_hFinal, 2000) == WAIT_OBJECT_0; }

    long lines = 0;

private:
    HANDLE m_hFinal;
};

modemsim::Options QuietStick() {
    modemsim::Options options;
    options.unsolicitedIntervalMs = 0;
    return options;
}

// A stream of what a Huawei stick sends while connected, cut into reads of 1024 bytes, so that
// lines are split across reads as they are on the port.
void LineFraming(benchmark::State& state) {
    std::string stream;
    while (stream.size() < 64 * 1024) {
        stream +=
            "\r\n^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,"
            "0003E800\r\n";
        stream += "\r\n^RSSI:17\r\n\r\n+CSQ: 17,99\r\n\r\nOK\r\n";
    }
    CCountingModem modem;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 1024) {
            const std::size_t size = std::min<std::size_t>(1024, stream.size() - at);
            modem.OnDataReceived(stream.data() + at, static_cast<DWORD>(size));
        }
    }
    benchmark::DoNotOptimize(modem.lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    modem.Close();
}
BENCHMARK(LineFraming);

// From the stick's sending an answer to the pending read's completion, with the link's time-outs
// (a read ends once the line has been quiet for 1 ms).
void ReadCompletion(benchmark::State& state) {
    modemsim::Simulator stick(QuietStick());
    if (!stick.Start()) {
        state.SkipWithError("no simulated stick");
        return;
    }
    const std::string path = stick.PortPath();
    const std::wstring name(path.begin(), path.end());
    HANDLE port = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 1;
    SetCommTimeouts(port, &timeouts);
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    char buffer[1024];
    for (auto _ : state) {
        DWORD count = 0;
        if (!ReadFile(port, buffer, sizeof buffer, &count, &overlapped) &&
            GetLastError() == ERROR_IO_PENDING) {
            stick.SendRaw("\r\n+CSQ: 17,99\r\n");
            GetOverlappedResult(port, &overlapped, &count, TRUE);
        }
    }
    CloseHandle(overlapped.hEvent);
    CloseHandle(port);
}
BENCHMARK(ReadCompletion)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One command through the link: queued, written, answered by the stick, framed, completed. The
// writer's 50 ms pause after each write sets the pace.
void CommandCycle(benchmark::State& state) {
    modemsim::Simulator stick(QuietStick());
    CCountingModem modem;
    if (!stick.Start() || modem.Open(stick.PortPath()) != 1) {
        state.SkipWithError("no simulated stick");
        modem.Close();
        return;
    }
    // A first command starts the writer's pause, so that every timed command waits out the one before.
    modem.SendCommand("ATZ\r\n");
    modem.WaitForFinal();
    for (auto _ : state) {
        modem.SendCommand("AT+CSQ\r\n");
        if (!modem.WaitForFinal()) {
            state.SkipWithError("no final result");
            break;
        }
    }
    modem.Close();
}
BENCHMARK(CommandCycle)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
