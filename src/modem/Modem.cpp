// The modem base: line framing of what the link reads, the command queue, shutdown.
#include "modem/Modem.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "atlines/AtLine.h"
#include "serial/StopThread.h"

namespace {

// The longest unterminated text kept waiting for its line end. A read brings at most 1024 bytes,
// and no modem line comes near that; a tail that grows past it is noise and is passed on as it is,
// so that nothing grows without bound.
constexpr std::size_t kMaxPendingLine = 1024;

// Cuts `chunk` at CR and LF, continuing the line left open in `pending` by the chunk before. A run
// of CR and LF is one separator, so empty lines never come out. A modem sends no NUL in its answers:
// one is line noise and is dropped, and the line it fell into goes on around it. What follows the
// last separator waits in `pending` for the next chunk. One pass over the chunk finds every byte
// that matters, so a read costs one scan however many lines it holds.
std::vector<std::string> TakeLines(std::string& pending, std::string_view chunk) {
    std::vector<std::string> lines;
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    while (p != end) {
        const char* const stop =
            std::find_if(p, end, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        pending.append(p, stop);
        if (stop == end) {
            break;
        }
        if (*stop != '\0' && !pending.empty()) {
            lines.push_back(std::move(pending));
            pending.clear();
        }
        p = stop + 1;
    }
    if (pending.size() > kMaxPendingLine) {
        lines.push_back(std::move(pending));
        pending.clear();
    }
    return lines;
}

}  // namespace

CModem::CModem(std::wstring portName) : m_portName(std::move(portName)) {}

CModem::~CModem() = default;

void CModem::Poll() {}

void CModem::OnDataReceived(const char* data, DWORD length) {
    ProcessData(data, length);
}

void CModem::Close() {
    if (m_monitorStarted) {
        SetEvent(m_hMonitorStop);
        WaitForThreadOrTerminate(m_hMonitorThread);
        CloseHandle(m_hMonitorThread);
        CloseHandle(m_hMonitorStop);
    }
    m_serial.Close();
}

void CModem::ProcessData(const char* data, DWORD length) {
    const std::vector<std::string> lines = TakeLines(m_pendingLine, std::string_view(data, length));
    for (const std::string& line : lines) {
        ParseLine(line.c_str());
    }
    // The prompt for a message's text ends in a blank, never in a line end.
    if (TrimBlanks(m_pendingLine) == ">" && m_serial.PromptReceived()) {
        m_pendingLine.clear();
    }
}

void CModem::SetMessageLines(IMessageLines* listener) {
    m_pMessageLines.store(listener);
}

void CModem::SendPromptedCommand(const std::string& command, const std::string& afterPrompt) {
    m_serial.QueuePromptedCommand(command, afterPrompt);
}

// By value, as the drivers' interface has it; the queue keeps its own copy.
void CModem::SendCommand(std::string command) {  // NOLINT(performance-unnecessary-value-param)
    m_serial.QueueCommand(command);
}

std::wstring CModem::GetPortName() const {
    return m_portName;
}

int CModem::GetEntryCount() const {
    return m_entries.GetCount();
}

std::wstring CModem::GetEntryName(int index) const {
    if (index < 0 || index >= m_entries.GetCount()) {
        return std::wstring();
    }
    return m_entries.GetName(index);
}
