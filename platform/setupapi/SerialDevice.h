// One entry of a device list, as a source reports it.
#pragma once

#include <string>

namespace tovisk::setupapi {

struct SerialDevice {
    std::wstring portName;     // "ttyUSB2", or an absolute path
    std::wstring description;  // the device description

    friend bool operator==(const SerialDevice&, const SerialDevice&) = default;
};

}  // namespace tovisk::setupapi
