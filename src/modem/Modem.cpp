// The modem base: the lines of what the link reads to the driver, the command queue, shutdown.
#include "modem/Modem.h"

#include <string_view>
#include <vector>

#include "atlines/AtLine.h"
#include "atlines/LineFraming.h"
#include "serial/StopThread.h"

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
