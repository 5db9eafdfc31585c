/*
 * Brings a driver from nothing to a running link, giving up at the first step that fails. The
 * phonebook is loaded before the port is opened, so a failure there leaves the port untouched. The
 * script is only queued here, and the monitor starts last, when the port is known to be open.
 */
#include "modem/DriverStart.h"

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "dialup/PhonebookEntries.h"
#include "modem/Modem.h"
#include "modem/PortOpenError.h"
#include "serial/Serial.h"

int InitializeDriver(const DriverProfile& profile, CModem& modem, CWnd* owner, CPhonebookEntries& entries,
                     CSerial& serial, const std::wstring& portName) {
    CLog::Instance()->Write(std::wstring(profile.startLine));
    if (!entries.Load(owner)) {
        CLog::Instance()->Write(L"Error : Failed to Initialize RAS\n");
        return 0;
    }
    if (!OpenModemPort(modem, serial, portName)) {
        return 0;
    }
    SetDialControlPort(portName);
    QueueScript(profile, modem);
    if (profile.monitorPeriodMs != 0) {
        modem.StartMonitor();
    }
    return 1;
}

void QueueScript(const DriverProfile& profile, CModem& modem) {
    for (const std::string_view command : profile.script) {
        modem.SendCommand(std::string(command));
    }
}

int OpenModemPort(CModem& modem, CSerial& serial, const std::wstring& portName) {
    // Set before Open, so that the link knows its modem by the time there is anything to read.
    serial.m_pModem = &modem;
    if (serial.Open(portName)) {
        return 1;
    }
    // Read at once, since the logging calls below may overwrite the thread's last error.
    const DWORD error = GetLastError();
    CLog* log = CLog::Instance();
    log->Write(L"Error : Failed to Open Port : ");
    log->Write(portName);
    log->Write(L"\n");
    ReportPortOpenError(portName, error);
    return 0;
}
