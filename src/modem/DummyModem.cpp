#include "modem/DummyModem.h"

#include <mutex>

#include "atlines/AtLine.h"
#include "atlines/AtTokens.h"
#include "atlines/LineHandlers.h"
#include "base/StopRequest.h"
#include "modem/DriverStart.h"
#include "win32/Text.h"

namespace {

// Long enough for a stick to reset and list its identity at 9600 baud.
constexpr DWORD kProbeWaitMs = 2000;
constexpr const char* kIdentify = "ATI\r\n";

}  // namespace

CDummyModem::CDummyModem(std::wstring portName)
    : CModem(std::move(portName)), m_hIdentified(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CDummyModem::~CDummyModem() {
    CloseHandle(m_hIdentified);
}

int CDummyModem::Initialize(CWnd* owner) {
    m_pOwner = owner;
    return InitializeDriver(kDummyDriver, *this, owner, m_entries, m_serial, m_portName);
}

int CDummyModem::Probe() {
    if (!OpenModemPort(*this, m_serial, m_portName)) {
        return 0;
    }
    // Stop-and-wait: ATI goes out once ATZ has its final result.
    m_serial.QueueCommand("ATZ\r\n");
    m_serial.QueueCommand(kIdentify);
    // ATI's final result ends the wait once both texts are in: the identity block comes before it.
    // A stop ends it too: the program is going, and what the modem says no longer matters.
    const HANDLE waitSet[] = {m_hIdentified, StopEvent()};
    WaitForMultipleObjects(2, waitSet, FALSE, kProbeWaitMs);
    return 1;
}

void CDummyModem::ParseLine(const char* line) {
    if (line == nullptr) {
        return;
    }
    const std::string_view text = ParsedPart(line);
    if (IsFinalResult(text)) {
        if (m_serial.CompleteCommand() == kIdentify && !GetManufacturer().empty() && !GetModel().empty()) {
            SetEvent(m_hIdentified);
        }
        return;
    }
    const bool manufacturer = text.find("Manufacturer:") != std::string_view::npos;
    if (!manufacturer && text.find("Model:") == std::string_view::npos) {
        return;
    }
    const AtTokens tokens(text);
    const char* value = manufacturer ? IdentityValue(tokens, "+GMI") : tokens.Token(2);
    if (value == nullptr) {
        return;
    }
    // Kept with its leading blank: discovery trims it.
    std::wstring wide = tovisk::win32::FromUtf8(value);
    std::lock_guard<CCriticalSection> hold(m_infoLock);
    (manufacturer ? m_manufacturer : m_model) = std::move(wide);
}

std::wstring CDummyModem::GetManufacturer() const {
    std::lock_guard<CCriticalSection> hold(m_infoLock);
    return m_manufacturer;
}

std::wstring CDummyModem::GetModel() const {
    std::lock_guard<CCriticalSection> hold(m_infoLock);
    return m_model;
}
