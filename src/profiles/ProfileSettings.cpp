/*
 * Keeps one process-wide set of paths and the writer's command, which SetProfileSettings changes
 * field by field and GetProfileSettings hands out by reference.
 */
#include "profiles/ProfileSettings.h"

#include "profiles/ProviderDatabase.h"

namespace tovisk::profiles {
namespace {

ProfileSettings& Current() {
    // Built with the defaults on the first call, whichever function makes it.
    static ProfileSettings settings{kProviderDatabasePath,
                                    "/etc/ppp/peers",
                                    "/etc/chatscripts",
                                    {"/usr/bin/pkexec", TOVISK_PEER_WRITER_PATH}};
    return settings;
}

}  // namespace

const ProfileSettings& GetProfileSettings() {
    return Current();
}

void SetProfileSettings(const ProfileSettings& settings) {
    ProfileSettings& current = Current();
    // An empty field also leaves a value set by an earlier call in place.
    if (!settings.databasePath.empty()) {
        current.databasePath = settings.databasePath;
    }
    if (!settings.peersFolder.empty()) {
        current.peersFolder = settings.peersFolder;
    }
    if (!settings.chatFolder.empty()) {
        current.chatFolder = settings.chatFolder;
    }
    if (!settings.writerCommand.empty()) {
        current.writerCommand = settings.writerCommand;
    }
}

}  // namespace tovisk::profiles
