// The X11 side of a window's frame hints: the EWMH states and the Motif hints that Qt's window
// flags do not carry. Qt keeps states it finds on an unmapped window when it adds its own, and
// writes the Motif hints only when the flags change, so what is written here as the window shows
// is what the window manager reads as it maps it.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "user32/detail/FrameHints.h"

namespace tovisk::user32::detail {

namespace {

// The Motif hints' fields and bits, as window managers read them.
constexpr std::uint32_t kMwmFunctions = 1;
constexpr std::uint32_t kMwmDecorations = 2;
constexpr std::uint32_t kFuncResize = 2;
constexpr std::uint32_t kFuncMove = 4;
constexpr std::uint32_t kFuncClose = 32;
constexpr std::uint32_t kDecorBorder = 2;
constexpr std::uint32_t kDecorResizeHandle = 4;
constexpr std::uint32_t kDecorTitle = 8;
constexpr std::uint32_t kDecorMenu = 16;

xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<xcb_atom_t> X11States(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (reply == nullptr || reply->format != 32 || reply->type != XCB_ATOM_ATOM) {
        return {};
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

void SkipTaskbar(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t property = X11Atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = X11States(connection, window, property);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t state = X11Atom(connection, name);
        if (std::find(states.begin(), states.end(), state) == states.end()) {
            states.push_back(state);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

void WriteMotifHints(xcb_connection_t* connection, xcb_window_t window, const FrameHints& hints) {
    std::uint32_t functions = kFuncMove;
    std::uint32_t decorations = hints.title ? kDecorBorder | kDecorTitle : 0;
    if (hints.sizingBorder) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    if (hints.closeBox) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
    }
    const std::array<std::uint32_t, 5> motif = {kMwmFunctions | kMwmDecorations, functions, decorations, 0,
                                                0};
    const xcb_atom_t property = X11Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, property, 32,
                        static_cast<std::uint32_t>(motif.size()), motif.data());
}

}  // namespace

void AnnounceFrameHints(QWidget* window, const FrameHints& hints) {
    // The offscreen platform may answer for X11 too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        window == nullptr || !window->testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!hints.taskbarEntry) {
        SkipTaskbar(connection, id);
    }
    WriteMotifHints(connection, id, hints);
    xcb_flush(connection);
}

}  // namespace tovisk::user32::detail
