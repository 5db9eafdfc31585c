// A driver reading what a stick sends: ProcessData cutting reads into lines and ParseLine
// classifying and handling each, over reads as a Huawei or ZTE stick delivers them during a session
// (start-up answers, echoes, unsolicited reports, traffic reports while connected).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "atlines/status_codes.h"
#include "mfc/Wnd.h"
#include "modem/HuaweiModem.h"
#include "modem/ZTEModem.h"
#include "win32/Messages.h"

namespace {

// One read each, as the sticks frame them.
struct Session {
    std::vector<std::string> reads;
};

// The lines ParseLine gets from the reads: the runs of characters between CR and LF.
int CountLines(const Session& session) {
    int lines = 0;
    for (const std::string& read : session.reads) {
        bool inLine = false;
        for (const char c : read) {
            const bool separator = c == '\r' || c == '\n';
            lines += !separator && !inLine ? 1 : 0;
            inLine = !separator;
        }
    }
    return lines;
}

const Session kHuaweiSession{
    {
        "ATZ\r\r\nOK\r\n",
        "\r\n+CSQ: 17,99\r\n\r\nOK\r\n",
        "\r\nOK\r\n",
        "\r\n+COPS: 0,0,\"vodafone ES\",2\r\n\r\nOK\r\n",
        "\r\n+CGDCONT: 1,\"IP\",\"internet\",\"\",0,0\r\n\r\nOK\r\n",
        "\r\nManufacturer: huawei\r\nModel: E1552\r\nRevision: 11.608.13.02.00\r\nIMEI: 353143038645652\r\n"
        "+GCAP: +CGSM,+DS,+ES\r\n\r\nOK\r\n",
        "\r\n^HWVER:\"CD96TCPU\"\r\n\r\nOK\r\n",
        "\r\n^SYSCFG:2,2,3FFFFFFF,1,2\r\n\r\nOK\r\n",
        "\r\n^RSSI:27\r\n\r\n^SRVST:1\r\n\r\n^MODE:5,4\r\n",
        "\r\n^BOOT:38645652,0,0,0,87\r\n",
        "\r\n^DSFLOWRPT:0000240E,00000000,00000000,0000000000002E5C,000000000000A8C8,0003E800,0003E800\r\n",
        "\r\n^RSSI:23\r\n",
        "\r\n^DSFLOWRPT:0000240F,00000120,00000C00,0000000000002F7C,000000000000B4C8,0003E800,0003E800\r\n",
    },
};

const Session kZteSession{
    {
        "ATZ\r\r\nOK\r\n",
        "AT+ZOPRT=5\r\r\nOK\r\n",
        "\r\n+CSQ: 8,99\r\n\r\nOK\r\n",
        "\r\n+COPS: 0,0,\"3 IRL\",2\r\n\r\nOK\r\n",
        "\r\n+CGDCONT: 1,\"IP\",\"3ireland.ie\",\"0.0.0.0\",0,0\r\n\r\nOK\r\n",
        "ati\r\r\nManufacturer: ZTE CORPORATION\r\nModel: MF190\r\nRevision: BD_MF190V1.0.0B02\r\n"
        "IMEI: 359728033653091\r\n+GCAP: +CGSM,+DS,+ES\r\n\r\nOK\r\n",
        "\r\n+ZSNT: 0,0,0\r\n\r\nOK\r\n",
        "\r\n+ZPAS: \"UMTS\",\"CS_PS\"\r\n\r\nOK\r\n",
        "\r\n+ZPAS: \"HSDPA\",\"CS_PS\"\r\n\r\nOK\r\n",
        "\r\n+ZPASR: \"HSDPA\"\r\n",
        "\r\n+ZPAS: \"HSDPA\",\"CS_PS\"\r\n\r\nOK\r\n",
    },
};

// A driver whose owner is set without opening a port; a null owner measures parsing alone.
template <typename Driver>
class BenchDriver : public Driver {
public:
    explicit BenchDriver(CWnd* owner) : Driver(L"bench") { this->m_pOwner = owner; }
};

template <typename Driver>
void RunSession(benchmark::State& state, const Session& session, bool withOwner) {
    HWND window = tovisk::win32::CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) { return 0; });
    CWnd owner(window);
    BenchDriver<Driver> driver(withOwner ? &owner : nullptr);
    for (auto _ : state) {
        for (const std::string& read : session.reads) {
            driver.ProcessData(read.data(), static_cast<DWORD>(read.size()));
        }
        // Posted notifications are handled as the window's thread would, once per session.
        tovisk::win32::PumpMessages(0);
    }
    state.counters["lines"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * CountLines(session), benchmark::Counter::kIsRate);
    DestroyWindow(window);
}

void BM_HuaweiSessionParseOnly(benchmark::State& state) {
    RunSession<CHuaweiModem>(state, kHuaweiSession, false);
}
void BM_HuaweiSessionToWindow(benchmark::State& state) {
    RunSession<CHuaweiModem>(state, kHuaweiSession, true);
}
void BM_ZteSessionToWindow(benchmark::State& state) {
    RunSession<CZTEModem>(state, kZteSession, true);
}

BENCHMARK(BM_HuaweiSessionParseOnly);
BENCHMARK(BM_HuaweiSessionToWindow);
BENCHMARK(BM_ZteSessionToWindow);

}  // namespace
