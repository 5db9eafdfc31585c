// The device path of a port name.
#include "serial/DevicePath.h"

std::wstring SerialDevicePath(const std::wstring& portName) {
    return portName.size() > 4 ? L"\\\\.\\" + portName : portName;
}
