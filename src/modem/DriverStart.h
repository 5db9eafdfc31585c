// Initialize as every driver runs it: the start-up line in the log, the phonebook (which also
// makes the owner the receiver of dial progress), the control port, the start-up script, and the
// connection monitor where the driver uses one.
#pragma once

#include <string>

#include "modem/DriverTables.h"

class CModem;
class CPhonebookEntries;
class CSerial;
class CWnd;

// 1 when the port is open and the script queued; 0 after logging why not. The driver has stored
// `owner` before.
int InitializeDriver(const DriverProfile& profile, CModem& modem, CWnd* owner, CPhonebookEntries& entries,
                     CSerial& serial, const std::wstring& portName);

// Queues the profile's start-up script on `modem`, in order.
void QueueScript(const DriverProfile& profile, CModem& modem);

// Opens the link to `portName` for `modem`; on failure logs the open error, tells the user why the
// port would not open (PortOpenError.h), and returns 0.
int OpenModemPort(CModem& modem, CSerial& serial, const std::wstring& portName);
