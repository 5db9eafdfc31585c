// The active window and the focus: the top-level window Qt gives the keyboard to, and the window
// inside it that takes the keys.
#include <QApplication>

#include "user32/detail/NativeWindow.h"

HWND GetActiveWindow() {
    return tovisk::user32::detail::HandleOf(QApplication::activeWindow());
}

HWND GetFocus() {
    // The focus may sit in a part of a control (a combo box's edit field): the control has it.
    for (const QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (HWND window = tovisk::user32::detail::HandleOf(widget)) {
            return window;
        }
    }
    return nullptr;
}
