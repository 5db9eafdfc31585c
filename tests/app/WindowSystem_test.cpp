// Under Wayland the program asks for XWayland, unless the user chose a platform or there is none.
#include "app/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowSystem, WaylandSessionsRunThroughXWaylandUnlessThePlatformWasChosen) {
    // Each row pairs a session with the platform the program should ask for. An empty platform
    // means the choice is left alone, so only "xcb" is an override.
    struct Row {
        const char* name;
        WindowSystemSession session;
        std::optional<std::string> platform;
    };
    // The fourth row differs from the first only in lacking ":0", and that alone turns the answer
    // from "xcb" to none.
    const Row rows[] = {
        {"Wayland with XWayland", {std::nullopt, "wayland-0", "wayland", ":0"}, "xcb"},
        {"Wayland session type alone", {std::nullopt, std::nullopt, "wayland", ":1"}, "xcb"},
        {"the user's choice holds", {"wayland", "wayland-0", "wayland", ":0"}, std::nullopt},
        {"Wayland without XWayland", {std::nullopt, "wayland-0", "wayland", std::nullopt}, std::nullopt},
        {"an X11 session", {std::nullopt, std::nullopt, "x11", ":0"}, std::nullopt},
        {"no session at all", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlatformFor(row.session), row.platform) << row.name;
    }
}

}  // namespace
