// The device-list file: extra serial devices, one per line as "port<TAB>description", the port
// an absolute path. This is how simulated modems on pseudo-terminals are found.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "setupapi/SerialDevice.h"

namespace tovisk::setupapi {

// The device-list file to read; empty (the default) for none.
void SetDeviceListPath(std::string path);
std::string DeviceListPath();

// Reads the lines in order. Blank lines are skipped quietly; a line without a tab or whose port is
// not an absolute path is skipped with a note on `notes` naming `sourceName` and the line number.
std::vector<SerialDevice> ParseDeviceList(std::istream& lines, const std::string& sourceName,
                                          std::ostream& notes);

// The devices of the file at `path`; none, with a note, when it cannot be read. Notes go to stderr.
std::vector<SerialDevice> ReadDeviceListFile(const std::string& path);

}  // namespace tovisk::setupapi
