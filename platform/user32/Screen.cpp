// The screen: metrics, the desktop window, the taskbar window and the pointer.
#include "user32/detail/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cwchar>

#include "user32/detail/NativeWindow.h"
#include "win32/Errors.h"

namespace tovisk::user32::detail {

namespace {

// Answers questions about the screen from one source, CurrentScreen, which prefers the areas set
// by OverrideScreen to Qt's primary screen. Metrics and the rectangles of the desktop and taskbar
// windows are worked out from it at each call, so they follow a change at once. Those two windows
// have no widget and are created by AreaWindow when first asked for.
std::optional<ScreenAreas>& Override() {
    static std::optional<ScreenAreas> areas;
    return areas;
}

RECT ToRect(const QRect& rect) {
    // Built from width and height because QRect::right() is one less than the exclusive edge a
    // RECT holds: 1920 pixels from 0 give right 1920, not 1919.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// A window that stands for a part of the screen, with no widget of its own.
class ScreenArea : public NativeWindow {
public:
    enum class Part { Desktop, Taskbar };

    ScreenArea(HWND window, Part part) : NativeWindow(window, nullptr, 0, WS_VISIBLE, 0), m_part(part) {}

    bool IsTopLevel() const override { return true; }

    RECT WindowRect() const override {
        const ScreenAreas areas = CurrentScreen();
        if (m_part == Part::Desktop) {
            return areas.screen;
        }
        // The taskbar is a bottom strip as high as the part of the screen the desktop keeps.
        const LONG height =
            (areas.screen.bottom - areas.screen.top) - (areas.workArea.bottom - areas.workArea.top);
        // With a screen 1080 high and a work area of 1040, the height is 40 and the strip runs
        // from 1040 to 1080. If the work area is as high as the screen, the strip is empty.
        return {areas.screen.left, areas.screen.bottom - height, areas.screen.right, areas.screen.bottom};
    }

private:
    const Part m_part;
};

HWND AreaWindow(ScreenArea::Part part) {
    static HWND windows[2] = {nullptr, nullptr};
    // The part's enum value is the index, so the array needs a place for each Part.
    HWND& window = windows[static_cast<int>(part)];
    // Covers both the first call and a window destroyed since; otherwise the same handle is
    // returned again.
    if (::IsWindow(window) == FALSE) {
        window = mfc::detail::CreateHostedWindow(
            [part](HWND handle) { return std::make_unique<ScreenArea>(handle, part); });
    }
    return window;
}

}  // namespace

ScreenAreas CurrentScreen() {
    if (Override()) {
        return *Override();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen both areas are empty, so the screen metrics come out as 0.
    if (screen == nullptr) {
        return {{0, 0, 0, 0}, {0, 0, 0, 0}};
    }
    return {ToRect(screen->geometry()), ToRect(screen->availableGeometry())};
}

void OverrideScreen(std::optional<ScreenAreas> areas) {
    // Passing an empty optional removes the override and brings back Qt's values.
    Override() = areas;
}

}  // namespace tovisk::user32::detail

using tovisk::user32::detail::CurrentScreen;

int GetSystemMetrics(int index) {
    const RECT screen = CurrentScreen().screen;
    switch (index) {
        case SM_CXSCREEN:
            return screen.right - screen.left;
        case SM_CYSCREEN:
            return screen.bottom - screen.top;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        default:
            return 0;
    }
}

HWND GetDesktopWindow() {
    return tovisk::user32::detail::AreaWindow(tovisk::user32::detail::ScreenArea::Part::Desktop);
}

HWND FindWindowW(LPCWSTR className, LPCWSTR /*windowName*/) {
    // The comparison is exact, including case, and the window name plays no part.
    if (className == nullptr || std::wcscmp(className, L"Shell_TrayWnd") != 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return tovisk::user32::detail::AreaWindow(tovisk::user32::detail::ScreenArea::Part::Taskbar);
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) {
        return FALSE;
    }
    const QPoint at = QCursor::pos();
    *point = {at.x(), at.y()};
    return TRUE;
}
