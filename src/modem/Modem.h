// The abstract modem driver: owns the control port's serial link, the phonebook entries, the owner
// window that receives status notifications, and the connection monitor. It cuts what the link
// reads into lines; each driver parses the lines and writes its own start-up script.
#pragma once

#include <string>

#include "dialup/PhonebookEntries.h"
#include "mfc/Wnd.h"
#include "modem/SimIdentity.h"
#include "modem/SimPin.h"
#include "serial/Serial.h"
#include "win32/Kernel.h"

struct DriverProfile;

class CModem {
public:
    explicit CModem(std::wstring portName);
    virtual ~CModem();
    CModem(const CModem&) = delete;
    CModem& operator=(const CModem&) = delete;

    virtual int Initialize(CWnd* owner) = 0;
    virtual void Poll();
    virtual void OnDataReceived(const char* data, DWORD length);
    virtual void Close();
    virtual void ProcessData(const char* data, DWORD length);
    virtual void ParseLine(const char* line) = 0;
    virtual void SendCommand(std::string command);

    std::wstring GetPortName() const;
    int GetEntryCount() const;
    std::wstring GetEntryName(int index) const;
    // The owner window's handle, for the link's threads to tell it of the port; null without an owner.
    // Inline, so that the serial library links nothing of the drivers'.
    HWND OwnerWindow() const { return m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr; }
    // Starts the connection monitor thread; drivers that use it call it at the end of Initialize.
    void StartMonitor();
    // Sends the PIN the user typed for a SIM that has asked for it (WM_SIM_REQUEST). Anything but 4
    // to 8 digits, or a PIN the SIM is not waiting for, is refused with nothing sent. The driver keeps
    // no copy of the PIN; the caller wipes its own.
    PinEntry EnterPin(const std::wstring& pin);
    // The SIM's IMSI and MNC length as far as the stick has told them (SimIdentity.h).
    SimIdentity GetSimIdentity() const;

protected:
    // The whole of a maker driver's ParseLine: SIM lines to m_sim, final results complete the command
    // in flight (and tell m_sim which one), every other line to the profile's line handlers.
    void ParseDriverLine(const char* line, const DriverProfile& profile);

    int m_monitorPeriod = 2000;
    std::wstring m_portName;
    CPhonebookEntries m_entries;
    CWnd* m_pOwner = nullptr;
    CSerial m_serial;
    BOOL m_monitorStarted = FALSE;
    HANDLE m_hMonitorThread = nullptr;
    HANDLE m_hMonitorStop = nullptr;
    CSimPin m_sim;
    CSimIdentity m_simIdentity;

private:
    void TakeSimSteps(const SimSteps& steps, const DriverProfile& profile);

    // The monitor's sampling loop; lives with the dial-up code.
    static DWORD MonitorThread(LPVOID parameter);

    // Bytes of a line that has not yet seen its CR or LF, joined to the next chunk.
    std::string m_pendingLine;
};
