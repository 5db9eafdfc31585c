// The device path of a port name.
#include "serial/DevicePath.h"

std::wstring SerialDevicePath(std::wstring portName) {
    if (portName.size() > 4) {
        portName.insert(0, L"\\\\.\\");
    }
    return portName;
}
