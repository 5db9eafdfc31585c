#include "app/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// An X server on another host may not answer a connection for minutes; past this it counts as absent.
constexpr auto kConnectBound = std::chrono::seconds(10);

bool XServerAnswers(const std::string& display) {
    if (display.empty()) {
        return false;
    }
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    // Detached, so that a connection that hangs holds nobody; the process ends soon after if it does.
    std::thread([display, answer] {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        answer->set_value(xcb_connection_has_error(connection) == 0);
        xcb_disconnect(connection);
    }).detach();
    return answered.wait_for(kConnectBound) == std::future_status::ready && answered.get();
}

bool WaylandAnswers(const DisplaySettings& settings) {
    if (settings.waylandDisplay.empty()) {
        return false;
    }
    std::string path = settings.waylandDisplay;
    if (path.front() != '/') {
        if (settings.runtimeDir.empty()) {
            return false;
        }
        path = settings.runtimeDir + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A local socket accepts or refuses at once; nothing here waits.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

std::vector<std::string_view> PlatformNames(std::string_view list) {
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        std::string_view entry = list.substr(0, end);
        // "vnc:size=800x600": the options after the colon do not name the platform.
        names.push_back(entry.substr(0, entry.find(':')));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return names;
}

std::string Shown(const std::string& value) {
    return value.empty() ? "unset" : "\"" + value + "\"";
}

}  // namespace

std::string NoDisplayReason(const DisplaySettings& settings) {
    bool anyDisplay = settings.platform.empty();
    for (const std::string_view name : PlatformNames(settings.platform)) {
        const bool x = name == "xcb";
        const bool wayland = name.starts_with("wayland");
        if (!x && !wayland) {
            // offscreen, minimal, vnc...: the window system needs no display server for these.
            return {};
        }
        if ((x && XServerAnswers(settings.display)) || (wayland && WaylandAnswers(settings))) {
            return {};
        }
    }
    if (anyDisplay && (XServerAnswers(settings.display) || WaylandAnswers(settings))) {
        return {};
    }
    return "tovisk: cannot open a display: DISPLAY (" + Shown(settings.display) + ") and WAYLAND_DISPLAY (" +
           Shown(settings.waylandDisplay) + ") name no display server that answers";
}
