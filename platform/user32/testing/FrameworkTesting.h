// For tests: drives the framework's windows without a person. Every call runs on the GUI thread, in
// a program whose main made a CFrameworkSession (the UI tests' main does).
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "mfc/Dialog.h"
#include "mfc/ResourceData.h"
#include "win32/SysTime.h"

class QWidget;

namespace tovisk::user32::testing {

// The widget that draws the window; null for a handle that is no window of the GUI.
QWidget* WidgetOf(HWND window);

// Runs the GUI's event loop (posted and sent window messages included) until `done` holds or
// `milliseconds` have passed; true when it holds.
bool RunUntil(const std::function<bool()>& done, int milliseconds = 5000);
// Handles what the event loop has pending now, window messages included.
void ProcessPending();

// Calls `answer` with each modal dialog once it shows, before its loop runs; the answer may read
// the dialog and end it (EndDialog), or drive it further. Installed for the object's lifetime.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(CDialog& dialog)> answer);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    int Count() const { return *m_count; }

private:
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};

// Popup menus are answered with `command` (0: nothing chosen) instead of shown; each request is
// recorded. Installed for the object's lifetime.
class PopupMenuAnswer {
public:
    struct Request {
        POINT position;
        UINT flags;
        HWND owner;
        std::vector<std::wstring> items;  // texts in order, "" for a separator
        std::vector<UINT> commands;       // same order, 0 for a separator or a popup
    };
    explicit PopupMenuAnswer(UINT command);
    ~PopupMenuAnswer();
    PopupMenuAnswer(const PopupMenuAnswer&) = delete;
    PopupMenuAnswer& operator=(const PopupMenuAnswer&) = delete;

    const std::vector<Request>& Requests() const { return *m_requests; }

private:
    std::shared_ptr<std::vector<Request>> m_requests = std::make_shared<std::vector<Request>>();
};

// The screen and its work area (the screen less its panels) as GetSystemMetrics and the taskbar
// window report them, for the object's lifetime.
class ScreenOverride {
public:
    ScreenOverride(RECT screen, RECT workArea);
    ~ScreenOverride();
    ScreenOverride(const ScreenOverride&) = delete;
    ScreenOverride& operator=(const ScreenOverride&) = delete;
};

// Delivers the window's timer now, as if its period had passed; false when no such timer runs.
bool FireTimer(HWND window, UINT_PTR id);
bool TimerRunning(HWND window, UINT_PTR id);

// Pointer events as the GUI delivers them: a move to `client` (client coordinates of the top-level
// window), the pointer leaving the window, and a click on a control.
void MoveMouse(HWND window, POINT client);
void LeaveWindow(HWND window);
void Click(HWND control);
// A key pressed and let go in the top-level window, as the window system delivers it.
void PressKey(HWND window, Qt::Key key);
// Gives the top-level window the keyboard, as a person's click on it does.
void ActivateWindow(HWND window);
// Moves the pointer through the window system, which tells the windows it leaves and enters.
void SetCursorPosition(POINT screen);
// As if nobody had typed or clicked for a long time.
void ForgetInput();
// Picks a day in a date picker as the user does (its time of day stays); the dialog is told.
void PickDate(HWND picker, const SYSTEMTIME& day);

// What a window shows: its picture (as painted now), the kind its template gave it, what assistive
// technology reads as its name, and whether it is a tool window and stays on top.
QImage GrabWindow(HWND window);
bool SaveWindowImage(HWND window, const std::string& path);
mfc::ControlKind KindOf(HWND window);
std::wstring AccessibleNameOf(HWND window);
bool IsToolWindow(HWND window);
bool StaysOnTop(HWND window);
bool HasCloseBox(HWND window);
double OpacityOf(HWND window);
// The window's rectangle in its parent's client area (a top-level window: on the screen).
RECT RectInParent(HWND window);

}  // namespace tovisk::user32::testing
