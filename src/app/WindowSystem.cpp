/*
 * Reads the session from four environment variables, decides from that record alone, and writes a
 * choice back only when there is one.
 */
#include "app/WindowSystem.h"

#include <cstdlib>

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        // A variable set to nothing counts as unset, so an empty DISPLAY rules out xcb below.
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

std::optional<std::string> PlatformFor(const WindowSystemSession& session) {
    const bool wayland = session.waylandDisplay.has_value() || session.sessionType == "wayland";
    if (session.chosenPlatform || !wayland || !session.x11Display) {
        return std::nullopt;
    }
    return "xcb";
}

void ChooseWindowSystem() {
    const std::optional<std::string> platform =
        PlatformFor({Variable("QT_QPA_PLATFORM"), Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE"),
                     Variable("DISPLAY")});
    if (platform) {
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    }
}
