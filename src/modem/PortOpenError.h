// Why a control port would not open, told to the user in words: a port that is forbidden or held by
// another program would otherwise just end in "No Modem Found!!".
#pragma once

#include <string>

#include "win32/Types.h"

// "Cannot open <path>: ..." for the error the open reported (GetLastError), with what to do about
// a port the user may not open or another program holds.
std::wstring PortOpenErrorText(const std::wstring& devicePath, DWORD error);

// The device file `portName` stands for ("/dev/ttyUSB2" for "ttyUSB2"); the name itself when it
// stands for none.
std::wstring DevicePathOf(const std::wstring& portName);

// Logs "Error : <text>\n" and shows the text in an "Error" box, the first time the port fails in
// this run: discovery's probe and then the driver try the same port, and a box per try would say
// nothing new.
void ReportPortOpenError(const std::wstring& portName, DWORD error);
