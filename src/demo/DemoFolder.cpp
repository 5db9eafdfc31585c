#include "demo/DemoFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path DemoFolderPath(const char* stateHome, const char* home) {
    if (stateHome != nullptr && fs::path(stateHome).is_absolute()) {
        return fs::path(stateHome) / "tovisk" / "demo";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "state" / "tovisk" / "demo";
    }
    return {};
}

namespace {

// HOME may be unset (a service, a bare `env -i`); the password database still knows the folder.
const char* HomeFolder() {
    if (const char* home = std::getenv("HOME")) {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr ? user->pw_dir : nullptr;
}

}  // namespace

bool EnterDemoFolder(fs::path& folder, std::string& why) {
    folder = DemoFolderPath(std::getenv("XDG_STATE_HOME"), HomeFolder());
    if (folder.empty()) {
        why = "no home folder to keep the demo's files in";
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
