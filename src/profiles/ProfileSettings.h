// Where the assistant finds what it needs. `main` sets these once, before any window opens; the
// defaults are the installed program's.
#pragma once

#include <string>
#include <vector>

namespace tovisk::profiles {

struct ProfileSettings {
    std::string databasePath;                // the providers' database
    std::string peersFolder;                 // pppd's profiles, as the Profile list reads them
    std::string chatFolder;                  // their chat scripts
    std::vector<std::string> writerCommand;  // pkexec and the installed helper
};

const ProfileSettings& GetProfileSettings();
// An empty field keeps its default.
void SetProfileSettings(const ProfileSettings& settings);

}  // namespace tovisk::profiles
