// The program's face until its windows exist: it receives the drivers' status notifications and
// the dial progress like the main window does and writes each as one line of text.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "modem/status_codes.h"
#include "win32/messages.h"

class CConsoleFront {
public:
    explicit CConsoleFront(std::wostream& out) : m_out(out) {}

    // The window procedure of the message-only window the drivers report to.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Called on the front's own thread for each dial progress report, after it has been shown.
    std::function<void(DWORD state, DWORD error)> onDialProgress;

    LONG BytesReceived() const { return m_bytesReceived; }
    LONG BytesSent() const { return m_bytesSent; }
    void ResetTotals() { m_bytesReceived = m_bytesSent = 0; }

    // The line shown for one status notification; empty for codes that show nothing.
    static std::wstring FormatStatus(UINT code, LPARAM value);
    // The line shown for one dial progress report.
    static std::wstring FormatDialProgress(DWORD state, DWORD error);

private:
    void Show(const std::wstring& line);
    // Shows a status line unless it repeats what that code showed last (a ZTE stick is asked its
    // network every second, and the answer seldom changes).
    void ShowStatus(UINT code, const std::wstring& line);

    std::wostream& m_out;
    LONG m_bytesReceived = 0;
    LONG m_bytesSent = 0;
    std::wstring m_lastStatus[MS_BAND_PREF + 1];
};
