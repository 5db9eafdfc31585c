#include "setupapi/DeviceListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "win32/FdIo.h"
#include "win32/Setting.h"
#include "win32/Text.h"
#include "win32/UniqueFd.h"

namespace tovisk::setupapi {

namespace {

win32::Setting<std::string>& ListPathSetting() {
    static win32::Setting<std::string> path{std::string()};
    return path;
}

// A device list is a few short lines. These bounds keep a file that is no list (a log, an image, a
// file without line ends) from costing more than one bounded read.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kLargestList = std::size_t{1} << 20;

// Up to kLargestList bytes of the file; false, with why, when it cannot be read or is no regular
// file. Non-blocking, so that a pipe or a device named as the list never holds the caller.
bool ReadListText(const std::string& path, std::string& text, std::string& why) {
    const win32::UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return false;
    }
    text.resize(kLargestList);
    std::size_t length = 0;
    if (!win32::ReadFill(file.Get(), text, length)) {
        why = std::strerror(errno);
        return false;
    }
    text.resize(length);
    if (length == kLargestList) {
        std::cerr << path << ": longer than " << kLargestList << " bytes; only the start is read\n";
    }
    return true;
}

}  // namespace

void SetDeviceListPath(std::string path) {
    ListPathSetting().Set(std::move(path));
}

std::string DeviceListPath() {
    return ListPathSetting().Get();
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
        if (line.size() > kLongestLine) {
            notes << sourceName << ":" << number << ": skipped, longer than " << kLongestLine
                  << " characters\n";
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
    std::string text;
    std::string why;
    if (!ReadListText(path, text, why)) {
        std::cerr << path << ": cannot read the serial device list (" << why << "); no devices from it\n";
        return {};
    }
    std::istringstream lines(text);
    return ParseDeviceList(lines, path, std::cerr);
}

}  // namespace tovisk::setupapi
