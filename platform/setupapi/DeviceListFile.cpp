#include "setupapi/DeviceListFile.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "win32/Text.h"

namespace tovisk::setupapi {

std::string DeviceListPath() {
    const char* path = std::getenv("TOVISK_SERIAL_DEVICES");
    return path != nullptr ? path : "";
}

std::vector<SerialDevice> ParseDeviceList(std::istream& lines, const std::string& sourceName,
                                          std::ostream& notes) {
    std::vector<SerialDevice> devices;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Files written on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            notes << sourceName << ":" << number << ": skipped, no tab between port and description\n";
            continue;
        }
        std::string_view port = std::string_view(line).substr(0, tab);
        if (port.empty() || port.front() != '/') {
            notes << sourceName << ":" << number << ": skipped, the port is not an absolute path\n";
            continue;
        }
        devices.push_back(
            {tovisk::win32::FromUtf8(port), tovisk::win32::FromUtf8(std::string_view(line).substr(tab + 1))});
    }
    return devices;
}

std::vector<SerialDevice> ReadDeviceListFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << path << ": cannot read the serial device list; no devices from it\n";
        return {};
    }
    return ParseDeviceList(file, path, std::cerr);
}

}  // namespace tovisk::setupapi
