// The program's settings from its environment (TOVISK_*), read once by main and handed to the
// platform layer, which reads no environment itself.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ras/RasBackend.h"

struct ProgramEnvironment {
    tovisk::ras::BackendKind dialup = tovisk::ras::BackendKind::Pppd;  // TOVISK_DIALUP
    std::string peersFolder;                                           // TOVISK_PPP_PEERS
    std::string pppdProgram;                                           // TOVISK_PPPD
    std::optional<std::vector<std::wstring>> simulatedEntries;         // TOVISK_SIM_ENTRIES
    std::string deviceList;                                            // TOVISK_SERIAL_DEVICES
    bool udevDevices = true;                                           // TOVISK_SERIAL_UDEV
    std::string pkexecProgram;                                         // TOVISK_PKEXEC
};

// The settings as `lookup` (std::getenv in the program) gives the variables; a value that cannot be
// used is noted on `notes` and the default kept.
ProgramEnvironment ReadProgramEnvironment(const std::function<const char*(const char*)>& lookup,
                                          std::ostream& notes);

// Hands the settings to the dial-up service and to serial device discovery.
void ApplyProgramEnvironment(const ProgramEnvironment& environment);
