// Window handles and messages between threads, and message boxes.
//
// Every window belongs to the thread that created it. PostMessageW queues to that thread and
// keeps order; SendMessageW from another thread queues the message and blocks until the handler
// has returned (from the owning thread it calls the handler directly); a sent message overtakes
// posted ones. A sender that is terminated while it waits stops at once (see kernel.h) and its
// message is withdrawn; only when the handler is already running does it wait for the handler to
// return, since the handler may be reading what lParam points to on the sender's stack.
// A message to a window that is destroyed, or whose thread ends, before it is handled is dropped;
// a sender waiting for it gets 0. Unknown or destroyed windows fail with
// ERROR_INVALID_WINDOW_HANDLE. Only the owning thread may destroy a window (else
// ERROR_ACCESS_DENIED); windows still owned by a thread when it ends are destroyed with it.
// A thread drains its queue with PumpMessages; the GUI's event loop does the same when its queue's
// descriptor or wake-up hook tells it to, so driver code never knows which kind of thread owns its
// window.
#pragma once

#include <functional>
#include <string>

#include "win32/Types.h"

struct HWND__;
using HWND = HWND__*;

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND window);
BOOL DestroyWindow(HWND window);

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a box through the current presenter and returns the answer (IDOK, IDYES, IDNO ...).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace tovisk::win32 {

using WindowProc = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

// A window with no screen presence, owned by the calling thread, whose messages go to `proc`.
HWND CreateMessageWindow(WindowProc proc);

// The same kind of handle for a window framework: DestroyWindow first calls `proc` with WM_DESTROY
// (the handle is still valid then, and a DestroyWindow of it from inside that call does nothing
// more), so the framework can tear down what the window shows and the windows it holds.
HWND CreateWindowHandle(WindowProc proc);

// Handles the calling thread's queued messages (sent ones first, then posted in order). Waits up
// to `milliseconds` for the first one when the queue is empty. Returns the number handled.
int PumpMessages(DWORD milliseconds);

// Called, from whichever thread queued it and outside every lock of the layer, when a message is
// queued for `thread` (a thread id) and no call of the hook is outstanding: the first message after
// the thread's last PumpMessages began. The GUI uses it to schedule a PumpMessages(0) on its own
// loop; messages queued before the hook was installed call it at once. An empty hook removes it;
// an unknown thread id sets ERROR_INVALID_PARAMETER.
//
// A thread that has just been handed the bytes of a read it carried on itself (a serial link's
// reader) holds the wake-ups of the messages it posts back until it calls ReadFile again, blocks in
// the layer or ends, and then gives them together: the notifications about one read wake their
// window's thread once, not once per line, and reach it a few microseconds later.
void SetQueueWakeHook(DWORD thread, std::function<void()> hook);

// The same wake-up as a descriptor, for an event loop that watches descriptors (a QSocketNotifier
// on the GUI thread): it becomes readable when the hook would be called (also at once, when
// messages are already queued) and reads empty again once the thread begins its next
// PumpMessages, so the loop answers each readiness with one PumpMessages(0) and reads nothing
// itself. The hook and the descriptor may be used together. The layer owns the descriptor: it is
// made on the first call, the same one is returned after, and it stays open while the thread lives. -1 with
// ERROR_INVALID_PARAMETER for an unknown thread id, ERROR_NOT_ENOUGH_MEMORY when no descriptor can be made.
int GetQueueWakeDescriptor(DWORD thread);

// The box a presenter is asked to show.
struct MessageBoxRequest {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Replaces the presenter and returns the previous one; an empty presenter brings the default back.
// Without a dialog framework the default presenter writes the box to standard error and answers
// IDOK for MB_OK, IDNO for MB_YESNO and IDCANCEL otherwise. A box without caption is titled "Error".
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);
// Whether a presenter was set (and not since reset by an empty one): a window system that comes up
// later keeps it, so that boxes shown before its windows reach the same presenter.
bool MessageBoxPresenterChosen();

}  // namespace tovisk::win32
