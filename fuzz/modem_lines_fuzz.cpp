// The drivers' line framing and parsing over arbitrary bytes from the port, with the owner window
// checking every notification against the delivery contract of WM_MODEM_STATUS.
//
// Input: byte 0 picks the driver (its two low bits: Huawei, Huawei CDMA, ZTE, the probe modem),
// byte 1 is the separator at which the rest is cut into the chunks the serial link would read, so
// lines are also joined across reads. "0|^RSSI:2|5\r\n" gives the Huawei driver two chunks. A driver
// queues what it asks of a SIM that wants its PIN on its (unopened) link, and the input's final
// results complete those questions in turn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "SplitInput.h"
#include "atlines/AtLine.h"
#include "atlines/status_codes.h"
#include "base/Log.h"
#include "mfc/Wnd.h"
#include "modem/DummyModem.h"
#include "modem/HuaweiCDMAModem.h"
#include "modem/HuaweiModem.h"
#include "modem/OwnerMessages.h"
#include "modem/ZTEModem.h"
#include "win32/Messages.h"

namespace {

// A driver whose owner is set without Initialize, which would open the port.
template <class Driver>
class OwnedDriver : public Driver {
public:
    explicit OwnedDriver(CWnd* owner) : Driver(L"COM5") { this->m_pOwner = owner; }
};

// True while this thread pumps its queue: only posted notifications arrive then, since every
// sender is this thread and a message sent from the window's own thread is handled at once.
bool g_pumping = false;

// Where the window keeps the last text, as the labels keep theirs.
std::string g_lastText;

void CheckText(UINT code, LPARAM payload) {
    const auto* text = reinterpret_cast<const char*>(payload);
    if (text == nullptr) {
        Require(code == MS_APN, "only the access point name may be a null text");
        return;
    }
    // Copied as the window does, while the sender waits; ASan checks that the whole text is there.
    const std::size_t length = std::strlen(text);
    Require(length <= kMaxLineLength, "a text is no longer than the line it came from");
    g_lastText.assign(text, length);
}

void CheckStatus(WPARAM wParam, LPARAM payload) {
    Require(wParam <= MS_BAND_PREF, "status code known");
    const auto code = static_cast<UINT>(wParam);
    Require(code != MS_PORT, "no driver sends the port");
    if (code <= MS_SIGNAL) {
        Require(g_pumping, "integers 0..6 are posted");
        Require(IsByteTotal(code) || payload == static_cast<LONG>(payload),
                "only the byte totals are wider than 32 bits");
        return;
    }
    Require(!g_pumping, "texts and preferences are sent");
    if (code == MS_MODE_PREF) {
        Require(payload >= MODE_2G_ONLY && payload <= MODE_ANY, "mode preference is a list position");
    } else if (code == MS_BAND_PREF) {
        Require(payload >= BAND_GSM_850 && payload <= BAND_ANY, "band preference is a list position");
    } else {
        CheckText(code, payload);
    }
}

void CheckSimRequest(WPARAM request, LPARAM attempts) {
    Require(g_pumping, "SIM requests are posted");
    Require(request <= SIM_PUK, "SIM request known");
    Require(attempts >= -1 && attempts <= 999, "attempts are a count, or -1 when unknown");
    Require(request != SIM_PUK || attempts == -1, "a blocked SIM has no attempts to tell");
}

CWnd& Owner() {
    static CWnd owner(tovisk::win32::CreateMessageWindow([](HWND, UINT message, WPARAM code, LPARAM value) {
        if (message == WM_MODEM_STATUS) {
            CheckStatus(code, value);
        } else if (message == WM_SIM_REQUEST) {
            CheckSimRequest(code, value);
        }
        return LRESULT{0};
    }));
    return owner;
}

std::unique_ptr<CModem> MakeDriver(std::uint8_t selector, CWnd* owner) {
    switch (selector & 3u) {
        case 0:
            return std::make_unique<OwnedDriver<CHuaweiModem>>(owner);
        case 1:
            return std::make_unique<OwnedDriver<CHuaweiCDMAModem>>(owner);
        case 2:
            return std::make_unique<OwnedDriver<CZTEModem>>(owner);
        default:
            return std::make_unique<OwnedDriver<CDummyModem>>(owner);
    }
}

void CheckIdentity(const CDummyModem& probe) {
    // One wide character at most per byte of the line it came from.
    Require(probe.GetManufacturer().size() <= kMaxLineLength, "manufacturer within one line");
    Require(probe.GetModel().size() <= kMaxLineLength, "model within one line");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Require(Owner().GetSafeHwnd() != nullptr, "owner window created");
    // The drivers log what a SIM asks for. The log opens "Log.txt" in the current folder once and
    // keeps it open: opened in a folder of the run's own and removed at once, it leaves nothing where
    // the fuzzer runs, whose corpus folders are named relative to it.
    char folder[] = "/tmp/tovisk-fuzz-XXXXXX";
    const std::filesystem::path here = std::filesystem::current_path();
    Require(mkdtemp(folder) != nullptr, "a folder of the run's own");
    std::filesystem::current_path(folder);
    CLog::Instance();
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::unique_ptr<CModem> modem = MakeDriver(data[0], &Owner());
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (const std::string_view chunk : SplitAt(rest, static_cast<char>(data[1]))) {
        modem->ProcessData(chunk.data(), static_cast<DWORD>(chunk.size()));
    }
    g_pumping = true;
    tovisk::win32::PumpMessages(0);
    g_pumping = false;
    if (const auto* probe = dynamic_cast<const CDummyModem*>(modem.get())) {
        CheckIdentity(*probe);
    }
    // The owner closes a driver before deleting it.
    modem->Close();
    return 0;
}
