// The modem base: line framing of what the link reads, the command queue, shutdown.
#include "modem/Modem.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "serial/StopThread.h"

namespace {

// The longest unterminated text kept waiting for its line end. A read brings at most 1024 bytes,
// and no modem line comes near that; a tail that grows past it is noise and is passed on as it is,
// so that nothing grows without bound.
constexpr std::size_t kMaxPendingLine = 1024;

// Cuts `chunk` at CR and LF, continuing the line left open in `pending` by the chunk before. A run
// of CR and LF is one separator, so empty lines never come out. What follows the last separator
// waits in `pending` for the next chunk, unless `endsLine` says the chunk's data was cut short.
std::vector<std::string> TakeLines(std::string& pending, std::string_view chunk, bool endsLine) {
    std::vector<std::string> lines;
    for (std::size_t end = chunk.find_first_of("\r\n"); end != std::string_view::npos;
         end = chunk.find_first_of("\r\n")) {
        pending.append(chunk.substr(0, end));
        if (!pending.empty()) {
            lines.push_back(std::move(pending));
            pending.clear();
        }
        chunk.remove_prefix(end + 1);
    }
    pending.append(chunk);
    if ((endsLine || pending.size() > kMaxPendingLine) && !pending.empty()) {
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
    // A modem sends no NUL in its answers; one inside a chunk is line noise. It ends the chunk's data
    // and the line it interrupts: that line is parsed as far as it came, and the bytes after the NUL
    // are not seen, so they cannot be glued to a line they do not belong to.
    const char* end = std::find(data, data + length, '\0');
    const bool cutShort = end != data + length;
    const std::vector<std::string> lines =
        TakeLines(m_pendingLine, std::string_view(data, static_cast<std::size_t>(end - data)), cutShort);
    for (const std::string& line : lines) {
        ParseLine(line.c_str());
    }
}

// By value, as the drivers' interface has it; the queue keeps its own copy.
void CModem::SendCommand(std::string command) {  // NOLINT(performance-unnecessary-value-param)
    m_serial.QueueCommand(command);
}

std::wstring CModem::GetPortName() const {
    return m_portName;
}

HWND CModem::OwnerWindow() const {
    return m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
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
