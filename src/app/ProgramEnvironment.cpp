/*
 * Turns the environment's variables into one ProgramEnvironment value, then hands that value to
 * the dial-up and serial device layers. Reading and applying are separate steps: the first only
 * calls `lookup` and may write a note, the second only passes on what it was given. A caller
 * therefore reads first and applies the result. The pkexec program is read here but is not among
 * the values applied.
 */
#include "app/ProgramEnvironment.h"

#include <algorithm>
#include <string_view>

#include "ras/SimulatedRas.h"
#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"
#include "win32/Text.h"

namespace {

tovisk::ras::BackendKind DialupNamed(const char* value, std::ostream& notes) {
    // The null test has to come first, since a string_view must not be built from null. Unset and
    // empty both mean pppd, without a note.
    if (value == nullptr || *value == '\0' || std::string_view(value) == "pppd") {
        return tovisk::ras::BackendKind::Pppd;
    }
    if (std::string_view(value) == "sim") {
        return tovisk::ras::BackendKind::Simulated;
    }
    notes << "TOVISK_DIALUP: unknown value '" << value << "' (use pppd or sim); using pppd\n";
    return tovisk::ras::BackendKind::Pppd;
}

// ';' between names; empty names are dropped.
std::vector<std::wstring> EntryNames(std::string_view rest) {
    std::vector<std::wstring> entries;
    while (!rest.empty()) {
        // Without a further ';' find gives npos, which min turns into the length, so the last name
        // is taken whole. "a;;b" yields "a", skips the empty name and ends with "b".
        const std::size_t end = std::min(rest.find(';'), rest.size());
        if (end > 0) {
            entries.push_back(tovisk::win32::FromUtf8(rest.substr(0, end)));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return entries;
}

}  // namespace

ProgramEnvironment ReadProgramEnvironment(const std::function<const char*(const char*)>& lookup,
                                          std::ostream& notes) {
    const auto text = [&lookup](const char* name) {
        const char* value = lookup(name);
        return std::string(value != nullptr ? value : "");
    };
    ProgramEnvironment environment;
    environment.dialup = DialupNamed(lookup("TOVISK_DIALUP"), notes);
    environment.peersFolder = text("TOVISK_PPP_PEERS");
    environment.pppdProgram = text("TOVISK_PPPD");
    // Set but empty differs from unset: it gives an empty list, which is still applied, while
    // unset leaves the optional without a value.
    if (const char* entries = lookup("TOVISK_SIM_ENTRIES")) {
        environment.simulatedEntries = EntryNames(entries);
    }
    environment.deviceList = text("TOVISK_SERIAL_DEVICES");
    environment.pkexecProgram = text("TOVISK_PKEXEC");
    const char* udev = lookup("TOVISK_SERIAL_UDEV");
    // Only exactly "0" turns udev off; an empty value or "false" leaves it on.
    environment.udevDevices = udev == nullptr || std::string_view(udev) != "0";
    return environment;
}

void ApplyProgramEnvironment(const ProgramEnvironment& environment) {
    tovisk::ras::SelectBackend(environment.dialup);
    tovisk::ras::SetPeersFolder(environment.peersFolder);
    tovisk::ras::SetPppdProgram(environment.pppdProgram);
    if (environment.simulatedEntries) {
        tovisk::ras::sim::SetDefaultEntries(*environment.simulatedEntries);
    }
    tovisk::setupapi::SetDeviceListPath(environment.deviceList);
    tovisk::setupapi::SetUdevSourceEnabled(environment.udevDevices);
}
