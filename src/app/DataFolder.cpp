#include "app/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path StateFolderPath(const char* stateHome, const char* home) {
    if (stateHome != nullptr && fs::path(stateHome).is_absolute()) {
        return fs::path(stateHome) / "tovisk";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "state" / "tovisk";
    }
    return {};
}

fs::path StateFolderFromEnvironment() {
    // HOME may be unset (a service, a bare `env -i`); the password database still knows the folder.
    const char* home = std::getenv("HOME");
    if (home == nullptr) {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    return StateFolderPath(std::getenv("XDG_STATE_HOME"), home);
}

bool EnterDataFolder(const fs::path& folder, std::string& why) {
    if (folder.empty()) {
        why = "no home folder to keep the files in";
        return false;
    }
    // Folders made here are the user's alone, as the state folder's convention has them.
    const mode_t previous = umask(077);
    std::error_code error;
    fs::create_directories(folder, error);
    umask(previous);
    if (error) {
        why = folder.string() + ": " + error.message();
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        why = folder.string() + ": " + std::system_category().message(errno);
        return false;
    }
    return true;
}

bool CopyEarlierHistory(const fs::path& previous, const fs::path& folder, std::string& why) {
    std::error_code error;
    const fs::path source = previous / "History";
    const fs::path target = folder / "History";
    // symlink_status: a History that is not there must not count as "no History" when it is a
    // dangling link the user left on purpose.
    if (fs::exists(fs::symlink_status(target, error)) || !fs::is_regular_file(source, error) ||
        fs::equivalent(previous, folder, error)) {
        return false;
    }
    if (!fs::copy_file(source, target, fs::copy_options::none, error)) {
        why = source.string() + " to " + target.string() + ": " + error.message();
        return false;
    }
    return true;
}
