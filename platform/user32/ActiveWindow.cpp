// The active window: the top-level window Qt gives the keyboard to.
#include <QApplication>

#include "user32/detail/NativeWindow.h"

HWND GetActiveWindow() {
    return tovisk::mfc::detail::HandleOf(QApplication::activeWindow());
}
