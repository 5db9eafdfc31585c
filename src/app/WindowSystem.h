// Which of Qt's window systems the program runs on. A Wayland session lets no program place its
// windows or keep one above the others, which the main and traffic windows need, so there the
// program runs through XWayland unless the user chose a platform (QT_QPA_PLATFORM) himself.
#pragma once

#include <optional>
#include <string>

struct WindowSystemSession {
    std::optional<std::string> chosenPlatform;  // QT_QPA_PLATFORM
    std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
    std::optional<std::string> sessionType;     // XDG_SESSION_TYPE
    std::optional<std::string> x11Display;      // DISPLAY: XWayland's
};

// The platform to ask Qt for, or none to leave Qt its own choice.
std::optional<std::string> PlatformFor(const WindowSystemSession& session);

// Reads the session from the environment and sets QT_QPA_PLATFORM when a platform is to be asked
// for; before the application object exists.
void ChooseWindowSystem();
