#include "settings/Autostart.h"

#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::mutex g_entryLock;
fs::path g_entryPath;

fs::path EntryPath() {
    const std::lock_guard hold(g_entryLock);
    return g_entryPath;
}

// Exec takes a quoted argument: inside double quotes, `"`, `` ` ``, `$` and `\` are escaped with a
// backslash, and the file's own escapes double each backslash again. A path with spaces or any of
// those characters then reaches the desktop as one argument, never as shell text.
std::string QuotedArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

void SetAutostartEntryPath(fs::path path) {
    const std::lock_guard hold(g_entryLock);
    g_entryPath = std::move(path);
}

fs::path AutostartEntryPath(const char* configHome, const char* home) {
    if (configHome != nullptr && fs::path(configHome).is_absolute()) {
        return fs::path(configHome) / "autostart" / "tovisk.desktop";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".config" / "autostart" / "tovisk.desktop";
    }
    return {};
}

std::string AutostartEntryText(const fs::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tovisk\n"
           "Comment=Dial-up manager for USB modem sticks\n"
           "Exec=" +
           QuotedArgument(program.string()) +
           "\n"
           "Icon=tovisk\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool IsStartAtLogin() {
    const fs::path path = EntryPath();
    std::ifstream entry(path);
    if (path.empty() || !entry) {
        return false;
    }
    std::string line;
    while (std::getline(entry, line)) {
        if (line == "Hidden=true") {
            return false;
        }
    }
    return true;
}

bool SetStartAtLogin(bool on) {
    const fs::path path = EntryPath();
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    if (!on) {
        fs::remove(path, error);
        return !error;
    }
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return false;
    }
    fs::create_directories(path.parent_path(), error);
    // Written beside it and renamed over it, so that a desktop reading it at login never finds half.
    const fs::path written = path.string() + ".new";
    {
        std::ofstream file(written, std::ios::trunc);
        file << AutostartEntryText(program);
        if (!file.flush()) {
            fs::remove(written, error);
            return false;
        }
    }
    fs::rename(written, path, error);
    return !error;
}
