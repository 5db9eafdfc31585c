// The path under which the link opens a port name.
#pragma once

#include <string>

// COM1 to COM9 open under their own names; a longer name (COM12, ttyUSB2) only through the
// device namespace, as "\\.\COM12".
std::wstring SerialDevicePath(std::wstring portName);
